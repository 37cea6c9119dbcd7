// The files of a long random session: pictures of every kind the program opens, files of every kind
// it refuses, one that disappears between being chosen and being read, and the places it saves to.
#pragma once

#include "support/fixtures.h"

#include <QDir>
#include <QFileInfo>
#include <random>
#include <vector>

namespace rv::test {

class SessionFiles {
public:
    explicit SessionFiles(const QString& dir) : dir_(dir)
    {
        BmpLayout plain;
        plain.palette = testPalette();
        BmpLayout tall = plain;
        tall.height = 400;
        BmpLayout topDown = plain;
        topDown.height = -200;
        BmpLayout fewColours = plain;
        fewColours.clrUsed = 236;
        fewColours.pixel = [](int x, int row) { return std::uint8_t((x * 3 + row) % 236); };
        BmpLayout deep = plain;
        deep.bitCount = 24;
        BmpLayout wide = plain;
        wide.width = 640;
        wide.height = 400;
        QByteArray cut = makeBmp(plain);
        cut.chop(4000);
        QByteArray noise(3000, '\0');
        for (int i = 0; i < noise.size(); ++i) noise[i] = char((i * 131 + 7) % 251);

        source(QStringLiteral("plain.bmp"), makeBmp(plain));
        source(QStringLiteral("TALL.BMP"), makeBmp(tall));
        source(QStringLiteral("topdown.bmp"), makeBmp(topDown));
        source(QStringLiteral("few.bmp"), makeBmp(fewColours));
        // Spin bitmaps of 1 to 32 colours, spin pixels in bands across the middle rows (and one that
        // claims 40 colours, an ordinary picture to the program).
        for (int n : {1, 3, 8, 16, 24, 32, 40}) {
            const auto pixel = [n](int x, int y) {
                const bool spin = y >= 60 && y < 140 && x % 50 < 35;
                return std::uint8_t(spin ? 256 - n + (x / 7 + y / 11) % n : (x + 2 * y) % (256 - n));
            };
            source(QStringLiteral("spin%1.bmp").arg(n), makeSpinBmp(n, n == 24 ? 400 : 200, pixel));
        }
        refused(QStringLiteral("picture.png"), makeBmp(plain));
        refused(QStringLiteral("deep.bmp"), makeBmp(deep));
        refused(QStringLiteral("wide.bmp"), makeBmp(wide));
        refused(QStringLiteral("cut.bmp"), cut);
        refused(QStringLiteral("noise.bmp"), noise);
        refused(QStringLiteral("empty.bmp"), QByteArray());
        QDir().mkpath(dir_.filePath(QStringLiteral("folder.bmp")));
        refusedPaths_.push_back(dir_.filePath(QStringLiteral("folder.bmp")));
        vanishing_ = dir_.filePath(QStringLiteral("vanishing.bmp"));
        vanishingBytes_ = makeBmp(plain);
    }

    // A file the Open dialog offers (only existing files can be chosen there): a source, a refused
    // file, one the session saved, or the one that is removed right after it was chosen.
    // vanishes says which.
    QString choose(std::mt19937& rng, bool& vanishes)
    {
        std::vector<QString> offered;
        for (const Source& s : sources_) {
            // A source that a session step removed comes back as it was.
            if (!QFileInfo::exists(s.path)) writeFile(s.path, s.bytes);
            offered.push_back(s.path);
        }
        for (const QString& p : refusedPaths_) offered.push_back(p);
        for (const QString& p : saveTargets())
            if (QFileInfo(p).isFile()) offered.push_back(p);
        offered.push_back(vanishing_);
        const QString chosen = offered[std::uniform_int_distribution<std::size_t>(0, offered.size() - 1)(rng)];
        vanishes = chosen == vanishing_;
        if (vanishes) writeFile(vanishing_, vanishingBytes_);
        return chosen;
    }
    void vanish() const { QFile::remove(vanishing_); }

    // Names typed into Save As: new files, one without an extension (written with ".bmp"), and places
    // that cannot be written (a folder in the way, a folder that does not exist).
    std::vector<QString> saveTargets() const
    {
        return {dir_.filePath(QStringLiteral("saved0.bmp")), dir_.filePath(QStringLiteral("saved1.bmp")),
                dir_.filePath(QStringLiteral("SAVED2.BMP")), dir_.filePath(QStringLiteral("saved-plain")),
                dir_.filePath(QStringLiteral("folder.bmp")), dir_.filePath(QStringLiteral("missing/saved.bmp"))};
    }

private:
    struct Source {
        QString path;
        QByteArray bytes;
    };
    void source(const QString& name, const QByteArray& bytes)
    {
        sources_.push_back({dir_.filePath(name), bytes});
        writeFile(sources_.back().path, bytes);
    }
    void refused(const QString& name, const QByteArray& bytes)
    {
        refusedPaths_.push_back(dir_.filePath(name));
        writeFile(refusedPaths_.back(), bytes);
    }

    QDir dir_;
    std::vector<Source> sources_;
    std::vector<QString> refusedPaths_;
    QString vanishing_;
    QByteArray vanishingBytes_;
};

}  // namespace rv::test
