#!/usr/bin/env python3
"""Writes qml_fixed_messages.h: every fixed message of fixed_messages.h as a
constant QString property of QmlFixedMessages, so QML reads typed texts that
its tools can check. Usage: generate_qml_messages.py <fixed_messages.h> <output.h>
"""
import pathlib
import re
import sys


def message_names(source: str) -> list[str]:
    names = re.findall(r"^\s*X\((\w+),", source, flags=re.MULTILINE)
    if not names:
        raise SystemExit("no X(name, text) entries found")
    return names


def header(names: list[str]) -> str:
    properties = "\n".join(f"    Q_PROPERTY(QString {n} READ {n} CONSTANT)" for n in names)
    getters = "\n".join(f"    QString {n}() const {{ return table_->{n}(); }}" for n in names)
    return f"""#pragma once

// Generated from fixed_messages.h by generate_qml_messages.py; do not edit.

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>
#include <memory>
#include <utility>

#include "core/l10n/app_localizations.h"

namespace tandiq {{

// Every fixed message of the table as a constant property of its name.
class QmlFixedMessages : public QObject {{
    Q_OBJECT
    QML_ANONYMOUS
{properties}
    Q_PROPERTY(QString localeName READ localeName CONSTANT)

public:
    explicit QmlFixedMessages(std::shared_ptr<const AppLocalizations> table,
                              QObject* parent = nullptr)
        : QObject(parent), table_(std::move(table)) {{}}

{getters}
    QString localeName() const {{ return table_->localeName(); }}

protected:
    std::shared_ptr<const AppLocalizations> table_;
}};

}}  // namespace tandiq
"""


def main() -> None:
    source_path, output_path = map(pathlib.Path, sys.argv[1:3])
    text = header(message_names(source_path.read_text(encoding="utf-8")))
    output_path.parent.mkdir(parents=True, exist_ok=True)
    if not output_path.exists() or output_path.read_text(encoding="utf-8") != text:
        output_path.write_text(text, encoding="utf-8")


if __name__ == "__main__":
    main()
