// Writes synthetic finger images for the simulated scanner's folder:
//   kelvork-finger-images FOLDER [FINGERS] [IMPRESSIONS]
// FINGERS fingers (default 3), IMPRESSIONS impressions of each (default 3), named so that the
// scanner, which takes them in name order, gives each finger's impressions one after the other:
// finger-01-1.png, finger-01-2.png, ..., finger-02-1.png, ...
#include "synthetic_finger.h"

#include <QDir>
#include <QCoreApplication>

#include <cstdio>

using namespace kelvork::fingerprint;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv); // no display needed: the demo makes its images before it starts one
    const QStringList args = app.arguments();
    bool fingersOk = true, impressionsOk = true;
    const int fingers = args.size() > 2 ? args[2].toInt(&fingersOk) : 3;
    const int impressions = args.size() > 3 ? args[3].toInt(&impressionsOk) : 3;
    if (args.size() < 2 || args.size() > 4 || !fingersOk || !impressionsOk || fingers < 1 || fingers > 99
        || impressions < 1 || impressions > 9) {
        std::fprintf(stderr, "usage: kelvork-finger-images FOLDER [FINGERS 1-99] [IMPRESSIONS 1-9]\n");
        return 2;
    }
    const QDir folder(args[1]);
    if (!folder.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "kelvork-finger-images: cannot make %s\n", qPrintable(args[1]));
        return 1;
    }
    for (int f = 1; f <= fingers; ++f) {
        const QImage master = syntheticFinger(quint32(f));
        for (int i = 1; i <= impressions; ++i) {
            // The first impression straight; the others moved and turned a little, as fingers land.
            const ImpressionVariation variation {.dx = (i - 1) * 5.0 * (i % 2 ? 1 : -1),
                                                 .dy = (i - 1) * 4.0,
                                                 .degrees = (i - 1) * 3.0 * (i % 2 ? -1 : 1),
                                                 .noise = 8,
                                                 .noiseSeed = quint32(100 * f + i)};
            const QString name = QStringLiteral("finger-%1-%2.png").arg(f, 2, 10, QLatin1Char('0')).arg(i);
            if (!fingerImpression(master, variation).save(folder.filePath(name))) {
                std::fprintf(stderr, "kelvork-finger-images: cannot write %s\n", qPrintable(folder.filePath(name)));
                return 1;
            }
        }
    }
    return 0;
}
