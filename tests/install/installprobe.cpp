// SPDX-License-Identifier: GPL-3.0-or-later
// Asks Qt what the desktop will see of an installed tree, for install_test.sh:
//   install_probe mime-name FILE     the file type by the name alone (the glob)
//   install_probe mime-content FILE  the file type by the bytes alone (the magic rule)
//   install_probe image FILE         WIDTHxHEIGHT of a PNG, or of an SVG drawing's own size
// Qt reads the types from XDG_DATA_DIRS, which the script points at the installed tree.
#include <QCoreApplication>
#include <QImageReader>
#include <QMimeDatabase>
#include <QSvgRenderer>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fputs("Usage: install_probe mime-name|mime-content|image FILE\n", stderr);
        return 2;
    }
    QCoreApplication app(argc, argv);
    const QString file = QString::fromLocal8Bit(argv[2]);
    const char* what = argv[1];
    QMimeDatabase mimes;
    if (std::strcmp(what, "mime-name") == 0 || std::strcmp(what, "mime-content") == 0) {
        const auto mode = std::strcmp(what, "mime-name") == 0 ? QMimeDatabase::MatchExtension
                                                              : QMimeDatabase::MatchContent;
        std::printf("%s\n", qPrintable(mimes.mimeTypeForFile(file, mode).name()));
        return 0;
    }
    if (std::strcmp(what, "image") == 0) {
        QSize size;
        if (file.endsWith(QStringLiteral(".svg"))) {
            QSvgRenderer svg(file);
            if (svg.isValid())
                size = svg.defaultSize();
        } else {
            QImageReader reader(file);
            if (reader.format() == "png")
                size = reader.read().size();
        }
        if (size.isEmpty()) {
            std::fprintf(stderr, "install_probe: %s is not a readable PNG or SVG picture\n",
                         argv[2]);
            return 1;
        }
        std::printf("%dx%d\n", size.width(), size.height());
        return 0;
    }
    std::fprintf(stderr, "install_probe: unknown question %s\n", what);
    return 2;
}
