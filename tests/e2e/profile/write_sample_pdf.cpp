// Writes a one-page PDF of the given lines, for the end-to-end tests that
// hand the installed program a document:  write_sample_pdf <file> <line>...
#include <QFile>
#include <QStringList>
#include <cstdio>

#include "sample_pdf.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs("usage: write_sample_pdf <file> <line>...\n", stderr);
        return 2;
    }
    QStringList lines;
    for (int i = 2; i < argc; ++i) {
        lines.append(QString::fromLocal8Bit(argv[i]));
    }
    const QByteArray pdf = tandiq::test::samplePdf(lines);
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size()) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
