#pragma once

#include <QString>
#include <QStringList>

namespace tandiq {

// Writes the hotwords of `terms`, one a line, to velvane_hotwords_<pid>.txt
// in `folder` (replacing an earlier one) and answers its path; the empty text
// and no file when no term qualifies. Throws std::runtime_error.
QString writeHotwords(const QStringList& terms, const QString& folder);

// The vocabulary file velvane_bpe.vocab in `folder`, made from the model's
// tokens.txt ("token id" lines become "token<tab>-id"). Rewritten whenever it
// differs from what the current tokens give, so another model's tokens are
// never used. Throws std::runtime_error.
QString bpeVocab(const QString& modelFolder, const QString& folder);

}  // namespace tandiq
