#pragma once
// The simulated scanner's own template and match, from the ridge endings and bifurcations of a
// finger image. A template is at most kTemplateBytes bytes: a count, then four bytes for each
// minutia (position, ridge direction, kind). Two templates match when one rigid move (a shift and
// a rotation of up to 30 degrees) brings enough minutiae of one onto minutiae of the other with
// the same direction: impressions of one finger share their minutiae, different fingers do not.

#include <QByteArray>
#include <QImage>
#include <QList>

#include <optional>

namespace kelvork::fingerprint {

struct Minutia {
    int x = 0;
    int y = 0;
    double direction = 0; // the ridge direction there, radians in [0, pi)
    bool bifurcation = false;
};

// The reliable minutiae of a grey image (dark ridges on light ground), those nearest the centre
// first, at most kMaxMinutiae. An image without a finger gives few or none.
inline constexpr int kMaxMinutiae = 42;
QList<Minutia> extractMinutiae(const QImage& image);

// Fewer minutiae than this do not make a template: the image holds no usable finger.
inline constexpr int kMinTemplateMinutiae = 12;

inline constexpr int kTemplateBytes = 169;
QByteArray packMinutiae(const QList<Minutia>& minutiae); // always kTemplateBytes long
std::optional<QList<Minutia>> unpackMinutiae(const QByteArray& bytes); // nothing when malformed

// How many minutiae of `a` one rigid move lays onto minutiae of `b` (the best move tried).
int pairedMinutiae(const QList<Minutia>& a, const QList<Minutia>& b);
bool minutiaeMatch(const QList<Minutia>& a, const QList<Minutia>& b);

} // namespace kelvork::fingerprint
