#pragma once
// Synthetic fingerprint images for the tests and the simulated scanner's demonstration folder.
// A finger is a seed: it fixes the ridge flow (an orientation field around cores and deltas) and
// the ridge pattern grown along it by repeated oriented filtering of noise, so each finger has its
// own ridge endings and bifurcations. An impression is a window of that finger seen with a shift,
// a rotation and noise, as a finger lands a little differently on the glass each time.
//
//   const QImage master = syntheticFinger(7);
//   const QImage first = fingerImpression(master, {});
//   const QImage second = fingerImpression(master, {.dx = 6, .dy = -4, .degrees = 5, .noiseSeed = 2});

#include <QImage>
#include <QtGlobal>

namespace kelvork::fingerprint {

// The whole finger of `seed`: a grey image (dark ridges on white) of kMasterWidth x kMasterHeight
// pixels, about 500 pixels per inch (ridges about 9 pixels apart). The same seed gives the same image.
inline constexpr int kMasterWidth = 320;
inline constexpr int kMasterHeight = 380;
QImage syntheticFinger(quint32 seed);

// How one impression differs from the finger: shift in pixels, rotation in degrees about the
// centre, grey noise (standard deviation in grey levels) drawn from `noiseSeed`.
struct ImpressionVariation {
    double dx = 0;
    double dy = 0;
    double degrees = 0;
    double noise = 8;
    quint32 noiseSeed = 1;
};

// One impression of `master`: a kImpressionWidth x kImpressionHeight grey image cut from the centre
// of the moved finger, with noise added.
inline constexpr int kImpressionWidth = 256;
inline constexpr int kImpressionHeight = 300;
QImage fingerImpression(const QImage& master, const ImpressionVariation& variation);

} // namespace kelvork::fingerprint
