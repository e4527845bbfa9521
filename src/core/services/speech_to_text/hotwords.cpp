/*
 * Prepares the two text files that hotword recognition needs: the hotwords themselves and the
 * vocabulary derived from the model's tokens. Both are written through writePrivateFile() and
 * handed on as paths.
 */
#include "core/services/speech_to_text/hotwords.h"

#include <QCoreApplication>
#include <QFile>
#include <stdexcept>

#include "core/glossary/glossary.h"
#include "core/services/speech_engine/private_files.h"

namespace tandiq {

QString writeHotwords(const QStringList& terms, const QString& folder) {
    const QString hotwords = hotwordsText(terms);
    if (hotwords.isEmpty()) {
        return {};
    }
    const QString path =
        folder + QStringLiteral("/velvane_hotwords_%1.txt").arg(QCoreApplication::applicationPid());
    writePrivateFile(path, hotwords.toUtf8());
    return path;
}

QString bpeVocab(const QString& modelFolder, const QString& folder) {
    QFile tokens(modelFolder + u"/tokens.txt"_qs);
    if (!tokens.open(QIODevice::ReadOnly)) {
        throw std::runtime_error(
            ("Cannot read " + tokens.fileName() + ": " + tokens.errorString()).toStdString());
    }
    QByteArray vocabulary;
    for (QByteArray line : tokens.readAll().split('\n')) {
        if (line.endsWith('\r')) {
            line.chop(1);
        }
        // Splits at the last space, so a token that itself contains a space stays whole: "ab 42"
        // becomes "ab", a tab and "-42". Empty lines and lines without a token give no position
        // above 0 and are skipped.
        const qsizetype space = line.lastIndexOf(' ');
        if (space > 0) {
            vocabulary += line.left(space) + "\t-" + line.mid(space + 1) + '\n';
        }
    }
    const QString path = folder + u"/velvane_bpe.vocab"_qs;
    QFile existing(path);
    // An identical file is left untouched; a missing or unreadable one is written anew.
    if (existing.open(QIODevice::ReadOnly) && existing.readAll() == vocabulary) {
        return path;
    }
    writePrivateFile(path, vocabulary);
    return path;
}

}  // namespace tandiq
