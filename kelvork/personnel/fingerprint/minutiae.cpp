/*
 * Turns a fingerprint image into a list of minutiae, packs that list into a fixed-size template
 * and compares two lists. binarize finds the finger area block by block and marks ridge pixels
 * darker than their local mean. thin reduces them to one-pixel lines, and the crossing number at
 * each line pixel finds ridge endings and bifurcations. Points near the ground and close pairs are
 * dropped, and the points nearest the image centre are kept. Matching tries every
 * rotation-and-shift proposed by one pair of minutiae and counts how many points of one list then
 * lie on the other.
 */
#include "minutiae.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace kelvork::fingerprint {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kBlock = 12;          // the ground/finger decision is made per block
constexpr int kBorderMargin = 14;   // minutiae this close to the ground are edge effects
constexpr int kPairDistance = 10;   // a pair closer than this is a break or a spur, not two minutiae
// The largest turn between two prints that the matching tries.
constexpr double kMaxRotation = 30 * kPi / 180;
// In pixels: a moved minutia pairs only with one at most this far away.
constexpr double kPositionTolerance = 8;
constexpr double kDirectionTolerance = 16 * kPi / 180;
// The fewest paired minutiae that can make a match.
constexpr int kMatchPairs = 20;

class Grid {
public:
    // Cells are stored row by row. at() does no bounds check; get() reads 0 outside the grid.
    Grid(int w, int h, int fill = 0) : w_(w), h_(h), v_(size_t(w) * size_t(h), fill) {}
    int w() const { return w_; }
    int h() const { return h_; }
    int& at(int x, int y) { return v_[size_t(y) * w_ + x]; }
    int at(int x, int y) const { return v_[size_t(y) * w_ + x]; }
    int get(int x, int y) const { return x < 0 || y < 0 || x >= w_ || y >= h_ ? 0 : at(x, y); }

private:
    int w_, h_;
    std::vector<int> v_;
};

// Sum of `g` over the box [x0, x1) x [y0, y1) from its summed-area table.
long long boxSum(const std::vector<long long>& table, int w, int x0, int y0, int x1, int y1)
{
    // The table has one extra leading row and column of zeros, so its width is w + 1 and the box
    // corners need no special case.
    const auto t = [&](int x, int y) { return table[size_t(y) * (w + 1) + x]; };
    return t(x1, y1) - t(x0, y1) - t(x1, y0) + t(x0, y0);
}

// Ridge pixels (1): darker than the mean of their surroundings, after a light blur against noise.
Grid binarize(const QImage& image, Grid* foreground)
{
    // Each pixel is the mean of its 3 by 3 neighbourhood, with the coordinates clamped at the
    // image edges.
    const int w = image.width(), h = image.height();
    Grid smooth(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int sum = 0;
            for (int v = -1; v <= 1; ++v)
                for (int u = -1; u <= 1; ++u)
                    sum += qGray(image.pixel(std::clamp(x + u, 0, w - 1), std::clamp(y + v, 0, h - 1)));
            smooth.at(x, y) = sum / 9;
        }
    // Summed-area tables of the grey values and of their squares give the sum over any box in four
    // lookups.
    std::vector<long long> sums(size_t(w + 1) * (h + 1), 0), squares(sums.size(), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const long long g = smooth.at(x, y);
            const size_t i = size_t(y + 1) * (w + 1) + (x + 1);
            sums[i] = g + sums[i - 1] + sums[i - (w + 1)] - sums[i - (w + 1) - 1];
            squares[i] = g * g + squares[i - 1] + squares[i - (w + 1)] - squares[i - (w + 1) - 1];
        }
    // A block is finger where the grey varies as ridges do; the blank glass is flat.
    *foreground = Grid(w, h);
    for (int by = 0; by < h; by += kBlock)
        for (int bx = 0; bx < w; bx += kBlock) {
            const int x1 = std::min(w, bx + kBlock), y1 = std::min(h, by + kBlock);
            const double n = double(x1 - bx) * (y1 - by);
            const double mean = boxSum(sums, w, bx, by, x1, y1) / n;
            const double variance = boxSum(squares, w, bx, by, x1, y1) / n - mean * mean;
            // A variance above 400 means a standard deviation above 20 grey levels.
            const int isFinger = variance > 400 ? 1 : 0;
            for (int y = by; y < y1; ++y)
                for (int x = bx; x < x1; ++x)
                    foreground->at(x, y) = isFinger;
        }
    Grid ridges(w, h);
    // The local mean is taken over a 15 by 15 window, cut off at the image edges.
    const int r = 7;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int x0 = std::max(0, x - r), y0 = std::max(0, y - r);
            const int x1 = std::min(w, x + r + 1), y1 = std::min(h, y + r + 1);
            const double mean = boxSum(sums, w, x0, y0, x1, y1) / (double(x1 - x0) * (y1 - y0));
            // Pixels outside the finger area are never ridges.
            ridges.at(x, y) = foreground->at(x, y) && smooth.at(x, y) < mean ? 1 : 0;
        }
    return ridges;
}

// Thins the ridges to lines one pixel wide (two-pass parallel thinning).
void thin(Grid& g)
{
    bool changed = true;
    // Pixels are collected first and removed after each pass, so every test in a pass sees the
    // same grid.
    std::vector<std::pair<int, int>> remove;
    while (changed) {
        changed = false;
        for (int pass = 0; pass < 2; ++pass) {
            remove.clear();
            for (int y = 1; y < g.h() - 1; ++y)
                for (int x = 1; x < g.w() - 1; ++x) {
                    if (!g.at(x, y))
                        continue;
                    // The neighbours run clockwise from north: p[0] north, p[2] east, p[4] south,
                    // p[6] west.
                    const int p[8] = {g.at(x, y - 1), g.at(x + 1, y - 1), g.at(x + 1, y), g.at(x + 1, y + 1),
                                      g.at(x, y + 1), g.at(x - 1, y + 1), g.at(x - 1, y), g.at(x - 1, y - 1)};
                    int neighbours = 0, transitions = 0;
                    for (int i = 0; i < 8; ++i) {
                        neighbours += p[i];
                        transitions += (!p[i] && p[(i + 1) % 8]) ? 1 : 0;
                    }
                    // A pixel with fewer than 2 neighbours is a line end, and one with more than 6
                    // is inside a ridge. More than one 0-to-1 step around it would break the line.
                    // None of these is removed.
                    if (neighbours < 2 || neighbours > 6 || transitions != 1)
                        continue;
                    const bool ok = pass == 0 ? (!(p[0] && p[2] && p[4]) && !(p[2] && p[4] && p[6]))
                                              : (!(p[0] && p[2] && p[6]) && !(p[0] && p[4] && p[6]));
                    if (ok)
                        remove.emplace_back(x, y);
                }
            for (const auto& [x, y] : remove)
                g.at(x, y) = 0;
            changed = changed || !remove.empty();
        }
    }
}

// The ridge direction around (x, y) from the grey gradients of its neighbourhood.
double ridgeDirection(const QImage& image, int x, int y)
{
    // The gradient products are summed over a 17 by 17 window. The points are clamped one pixel
    // inside the image, so the central differences stay in bounds.
    double gxx = 0, gyy = 0, gxy = 0;
    for (int v = -8; v <= 8; ++v)
        for (int u = -8; u <= 8; ++u) {
            const int px = std::clamp(x + u, 1, image.width() - 2), py = std::clamp(y + v, 1, image.height() - 2);
            const double gx = qGray(image.pixel(px + 1, py)) - qGray(image.pixel(px - 1, py));
            const double gy = qGray(image.pixel(px, py + 1)) - qGray(image.pixel(px, py - 1));
            gxx += gx * gx;
            gyy += gy * gy;
            gxy += gx * gy;
        }
    // The gradient's main direction is across the ridges; the ridge runs at right angles to it.
    double direction = 0.5 * std::atan2(2 * gxy, gxx - gyy) + kPi / 2;
    // Ridges have no sense of travel, so the direction is folded into [0, π).
    direction = std::fmod(direction, kPi);
    return direction < 0 ? direction + kPi : direction;
}

// For undirected angles: the result lies in [0, π/2]. For example, 0.1 and 3.0 give π − 2.9, about
// 0.24.
double directionDifference(double a, double b)
{
    double d = std::fmod(std::abs(a - b), kPi);
    return std::min(d, kPi - d);
}

} // namespace

QList<Minutia> extractMinutiae(const QImage& source)
{
    const QImage image = source.convertToFormat(QImage::Format_Grayscale8);
    Grid foreground(0, 0);
    Grid skeleton = binarize(image, &foreground);
    thin(skeleton);

    // Ground within the margin of a point: the ridge there is cut by the finger's edge.
    const auto nearGround = [&](int x, int y) {
        // Samples every second pixel of a 29 by 29 square; any sample outside the image counts as
        // ground.
        for (int v = -kBorderMargin; v <= kBorderMargin; v += 2)
            for (int u = -kBorderMargin; u <= kBorderMargin; u += 2) {
                const int px = x + u, py = y + v;
                if (px < 0 || py < 0 || px >= image.width() || py >= image.height() || !foreground.at(px, py))
                    return true;
            }
        return false;
    };

    QList<Minutia> found;
    for (int y = 1; y < skeleton.h() - 1; ++y)
        for (int x = 1; x < skeleton.w() - 1; ++x) {
            if (!skeleton.at(x, y))
                continue;
            const int p[8] = {skeleton.get(x, y - 1), skeleton.get(x + 1, y - 1), skeleton.get(x + 1, y),
                              skeleton.get(x + 1, y + 1), skeleton.get(x, y + 1), skeleton.get(x - 1, y + 1),
                              skeleton.get(x - 1, y), skeleton.get(x - 1, y - 1)};
            // Half the number of value changes around the ring: 1 is a ridge ending, 3 a
            // bifurcation, and 2 an ordinary line point, which is skipped.
            int crossings = 0;
            for (int i = 0; i < 8; ++i)
                crossings += std::abs(p[i] - p[(i + 1) % 8]);
            crossings /= 2;
            if ((crossings == 1 || crossings == 3) && !nearGround(x, y))
                found.append({x, y, ridgeDirection(image, x, y), crossings == 3});
        }

    // Breaks, spurs and little islands leave minutiae in close pairs: drop both of each pair.
    std::vector<bool> keep(size_t(found.size()), true);
    // A point within kPairDistance of any other is dropped, so a cluster of three loses all three.
    for (qsizetype i = 0; i < found.size(); ++i)
        for (qsizetype j = i + 1; j < found.size(); ++j)
            if (std::hypot(found[i].x - found[j].x, found[i].y - found[j].y) < kPairDistance)
                keep[size_t(i)] = keep[size_t(j)] = false;
    QList<Minutia> minutiae;
    for (qsizetype i = 0; i < found.size(); ++i)
        if (keep[size_t(i)])
            minutiae.append(found[i]);

    const double cx = image.width() / 2.0, cy = image.height() / 2.0;
    // The sort is stable, so points at equal distance keep their scan order; the cut then keeps
    // the points nearest the centre.
    std::stable_sort(minutiae.begin(), minutiae.end(), [&](const Minutia& a, const Minutia& b) {
        return std::hypot(a.x - cx, a.y - cy) < std::hypot(b.x - cx, b.y - cy);
    });
    if (minutiae.size() > kMaxMinutiae)
        minutiae.resize(kMaxMinutiae);
    return minutiae;
}

QByteArray packMinutiae(const QList<Minutia>& minutiae)
{
    // Byte 0 holds the count; each minutia then takes four bytes, lowest byte first. The rest
    // stays zero.
    QByteArray bytes(kTemplateBytes, '\0');
    const int count = int(std::min<qsizetype>(minutiae.size(), kMaxMinutiae));
    bytes[0] = char(count);
    for (int i = 0; i < count; ++i) {
        const Minutia& m = minutiae[i];
        const quint32 x = quint32(std::clamp(m.x, 0, 1023)), y = quint32(std::clamp(m.y, 0, 1023));
        // A direction in [0, π) maps to 0 to 255: π/2 gives 128, and a value that rounds to 256
        // wraps to 0.
        const quint32 direction = quint32(std::lround(m.direction / kPi * 256)) % 256;
        // Bits 0–9 hold x, 10–19 y, 20–27 the direction and bit 28 the bifurcation flag;
        // coordinates are clamped to 0–1023.
        const quint32 word = x | (y << 10) | (direction << 20) | (m.bifurcation ? 1u << 28 : 0u);
        for (int b = 0; b < 4; ++b)
            bytes[1 + 4 * i + b] = char((word >> (8 * b)) & 0xFF);
    }
    return bytes;
}

std::optional<QList<Minutia>> unpackMinutiae(const QByteArray& bytes)
{
    // A template of the wrong size, a count above kMaxMinutiae, or any bit set above bit 28 is
    // refused as a whole.
    if (bytes.size() != kTemplateBytes)
        return std::nullopt;
    const int count = quint8(bytes[0]);
    if (count > kMaxMinutiae)
        return std::nullopt;
    QList<Minutia> minutiae;
    for (int i = 0; i < count; ++i) {
        quint32 word = 0;
        for (int b = 0; b < 4; ++b)
            word |= quint32(quint8(bytes[1 + 4 * i + b])) << (8 * b);
        if (word >> 29)
            return std::nullopt;
        minutiae.append({int(word & 0x3FF), int((word >> 10) & 0x3FF), ((word >> 20) & 0xFF) * kPi / 256,
                         ((word >> 28) & 1) != 0});
    }
    return minutiae;
}

int pairedMinutiae(const QList<Minutia>& a, const QList<Minutia>& b)
{
    int best = 0;
    std::vector<bool> taken(size_t(b.size()));
    // Each pair of minutiae proposes a move: turn a's minutia onto b's direction, then shift it
    // onto b's position. The move that lays most of a onto b counts.
    for (const Minutia& pa : a)
        for (const Minutia& pb : b) {
            // The difference of directions folded into [−π/2, π/2). For example, pb 0.1 and pa 3.0
            // give a turn of about 0.24 rad, since directions are taken modulo π.
            double turn = std::fmod(pb.direction - pa.direction + 2.5 * kPi, kPi) - kPi / 2;
            if (std::abs(turn) > kMaxRotation)
                continue;
            const double c = std::cos(turn), s = std::sin(turn);
            std::fill(taken.begin(), taken.end(), false);
            int paired = 0;
            for (const Minutia& m : a) {
                // Rotates m about pa by the turn, then shifts it by pb − pa, so that pa lands
                // exactly on pb.
                const double rx = pa.x + c * (m.x - pa.x) - s * (m.y - pa.y) + (pb.x - pa.x);
                const double ry = pa.y + s * (m.x - pa.x) + c * (m.y - pa.y) + (pb.y - pa.y);
                const double direction = m.direction + turn;
                int nearest = -1;
                double nearestDistance = kPositionTolerance;
                for (qsizetype j = 0; j < b.size(); ++j) {
                    const double d = std::hypot(rx - b[j].x, ry - b[j].y);
                    // Each minutia of b pairs at most once per move. Among the candidates within
                    // the position and direction tolerances, the nearest one wins, and on equal
                    // distances the later one does.
                    if (!taken[size_t(j)] && d <= nearestDistance
                        && directionDifference(direction, b[j].direction) <= kDirectionTolerance) {
                        nearest = int(j);
                        nearestDistance = d;
                    }
                }
                if (nearest >= 0) {
                    taken[size_t(nearest)] = true;
                    ++paired;
                }
            }
            best = std::max(best, paired);
        }
    return best;
}

// Both rules must hold: at least kMatchPairs pairs, and at least 40% of the shorter list. For
// example, a shorter list of 60 needs 24 pairs, and one of 40 still needs 20.
bool minutiaeMatch(const QList<Minutia>& a, const QList<Minutia>& b)
{
    const int smaller = int(std::min(a.size(), b.size()));
    const int paired = pairedMinutiae(a, b);
    return paired >= kMatchPairs && paired * 5 >= smaller * 2;
}

} // namespace kelvork::fingerprint
