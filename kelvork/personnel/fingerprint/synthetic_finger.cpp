#include "synthetic_finger.h"

#include <QTransform>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <vector>

namespace kelvork::fingerprint {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRidgePeriod = 9.0; // pixels from ridge to ridge
constexpr int kOrientationBins = 24;
constexpr int kKernelRadius = 6;
constexpr int kGrowthRounds = 10;

struct Point {
    double x;
    double y;
};

// The ridge direction at each pixel: the classic model of ridge flow around singular points,
// half the sum of the angles seen from the deltas minus those seen from the cores.
std::vector<float> orientationField(int w, int h, const std::vector<Point>& cores,
                                    const std::vector<Point>& deltas, double rotation)
{
    std::vector<float> field(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            double angle = rotation;
            for (const Point& d : deltas)
                angle += 0.5 * std::atan2(y - d.y, x - d.x);
            for (const Point& c : cores)
                angle -= 0.5 * std::atan2(y - c.y, x - c.x);
            field[size_t(y) * w + x] = float(angle);
        }
    return field;
}

// Oriented filters: a wave across the ridge direction under a round envelope, one per angle bin.
using Kernel = std::array<float, (2 * kKernelRadius + 1) * (2 * kKernelRadius + 1)>;
std::vector<Kernel> ridgeKernels()
{
    std::vector<Kernel> kernels(kOrientationBins);
    const double sigma = 3.6;
    for (int b = 0; b < kOrientationBins; ++b) {
        const double theta = kPi * b / kOrientationBins;
        Kernel& k = kernels[size_t(b)];
        double sum = 0;
        int i = 0;
        for (int v = -kKernelRadius; v <= kKernelRadius; ++v)
            for (int u = -kKernelRadius; u <= kKernelRadius; ++u, ++i) {
                const double across = -u * std::sin(theta) + v * std::cos(theta);
                const double value = std::exp(-(u * u + v * v) / (2 * sigma * sigma))
                                     * std::cos(2 * kPi * across / kRidgePeriod);
                k[size_t(i)] = float(value);
                sum += std::abs(value);
            }
        for (float& value : k)
            value = float(value / sum * 4.0);
    }
    return kernels;
}

bool insideFingertip(double x, double y, int w, int h)
{
    const double cx = w / 2.0, cy = h / 2.0 + 10, rx = w / 2.0 - 6, ry = h / 2.0 - 4;
    const double nx = (x - cx) / rx, ny = (y - cy) / ry;
    return nx * nx + ny * ny <= 1.0;
}

} // namespace

QImage syntheticFinger(quint32 seed)
{
    const int w = kMasterWidth, h = kMasterHeight;
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);

    // The flow: arches, loops and whorls, each with its singular points placed by the seed.
    std::vector<Point> cores, deltas;
    const double kind = unit(random);
    const double cx = w * (0.4 + 0.2 * unit(random)), cy = h * (0.35 + 0.15 * unit(random));
    if (kind < 0.2) { // arch: a core and a delta close together below the finger's middle
        cores.push_back({cx, cy + 60});
        deltas.push_back({cx, cy + 110});
    } else if (kind < 0.75) { // loop, opening left or right
        const double side = unit(random) < 0.5 ? -1 : 1;
        cores.push_back({cx, cy});
        deltas.push_back({cx + side * (70 + 40 * unit(random)), cy + 110 + 40 * unit(random)});
    } else { // whorl
        cores.push_back({cx - 15, cy});
        cores.push_back({cx + 15, cy + 25});
        deltas.push_back({cx - 95, cy + 130});
        deltas.push_back({cx + 95, cy + 135});
    }
    const double rotation = (unit(random) - 0.5) * 0.4;
    const std::vector<float> field = orientationField(w, h, cores, deltas, rotation);
    const std::vector<Kernel> kernels = ridgeKernels();

    // Ridges grow from sparse noise: each round filters along the local flow and clips, which
    // settles into ridges that break and fork where the flow asks (the minutiae of this finger).
    std::vector<float> ridges(size_t(w) * size_t(h), 0.0f), next(ridges.size());
    for (float& value : ridges)
        value = unit(random) < 0.04 ? float(unit(random) * 2 - 1) : 0.0f;
    for (int round = 0; round < kGrowthRounds; ++round) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                double theta = std::fmod(double(field[size_t(y) * w + x]), kPi);
                if (theta < 0)
                    theta += kPi;
                const int bin = int(std::lround(theta / kPi * kOrientationBins)) % kOrientationBins;
                const Kernel& k = kernels[size_t(bin)];
                double sum = 0;
                int i = 0;
                for (int v = -kKernelRadius; v <= kKernelRadius; ++v) {
                    const int yy = std::clamp(y + v, 0, h - 1);
                    const float* row = &ridges[size_t(yy) * w];
                    for (int u = -kKernelRadius; u <= kKernelRadius; ++u, ++i)
                        sum += k[size_t(i)] * row[std::clamp(x + u, 0, w - 1)];
                }
                next[size_t(y) * w + x] = float(std::clamp(sum, -1.0, 1.0));
            }
        ridges.swap(next);
    }

    QImage image(w, h, QImage::Format_Grayscale8);
    for (int y = 0; y < h; ++y) {
        uchar* line = image.scanLine(y);
        for (int x = 0; x < w; ++x) {
            const double value = insideFingertip(x, y, w, h) ? ridges[size_t(y) * w + x] : -1.0;
            line[x] = uchar(std::clamp(150.0 - 105.0 * value, 0.0, 255.0)); // ridge (+1) dark
        }
    }
    return image;
}

QImage fingerImpression(const QImage& master, const ImpressionVariation& variation)
{
    // The finger moved: rotate about the centre and shift, then cut the window out of the middle.
    QImage canvas(master.size(), QImage::Format_Grayscale8);
    canvas.fill(255);
    {
        QTransform move;
        move.translate(master.width() / 2.0 + variation.dx, master.height() / 2.0 + variation.dy);
        move.rotate(variation.degrees);
        move.translate(-master.width() / 2.0, -master.height() / 2.0);
        const QTransform back = move.inverted();
        for (int y = 0; y < canvas.height(); ++y) {
            uchar* line = canvas.scanLine(y);
            for (int x = 0; x < canvas.width(); ++x) {
                const QPointF source = back.map(QPointF(x, y));
                const int sx = int(std::floor(source.x())), sy = int(std::floor(source.y()));
                if (sx < 0 || sy < 0 || sx + 1 >= master.width() || sy + 1 >= master.height())
                    continue;
                const double fx = source.x() - sx, fy = source.y() - sy;
                const uchar* r0 = master.constScanLine(sy);
                const uchar* r1 = master.constScanLine(sy + 1);
                const double value = (r0[sx] * (1 - fx) + r0[sx + 1] * fx) * (1 - fy)
                                     + (r1[sx] * (1 - fx) + r1[sx + 1] * fx) * fy;
                line[x] = uchar(std::lround(value));
            }
        }
    }
    const int left = (master.width() - kImpressionWidth) / 2;
    const int top = (master.height() - kImpressionHeight) / 2;
    QImage image = canvas.copy(left, top, kImpressionWidth, kImpressionHeight);

    std::mt19937 random(variation.noiseSeed);
    std::normal_distribution<double> noise(0.0, variation.noise);
    for (int y = 0; y < image.height(); ++y) {
        uchar* line = image.scanLine(y);
        for (int x = 0; x < image.width(); ++x)
            line[x] = uchar(std::clamp(line[x] + noise(random), 0.0, 255.0));
    }
    return image;
}

} // namespace kelvork::fingerprint
