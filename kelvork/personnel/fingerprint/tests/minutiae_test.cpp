/*
 * Tests minutiae extraction on synthetic impressions. Moved, turned and noisy impressions of one
 * finger must match its straight impression, while other fingers must not. A blank image must give
 * too few minutiae for a template. The packed template must have a fixed size, round-trip every
 * minutia, and be refused when the stored count is too large or the bytes are cut short.
 */
#include "minutiae.h"
#include "synthetic_finger.h"

#include <gtest/gtest.h>

namespace kelvork::fingerprint {
namespace {

QList<Minutia> minutiaeOf(quint32 finger, const ImpressionVariation& variation)
{
    // The helper makes the finger's master image, applies the variation, and extracts the
    // minutiae.
    return extractMinutiae(fingerImpression(syntheticFinger(finger), variation));
}

// Impressions of one finger, moved and noisy, match its first impression; other fingers do not.
TEST(Minutiae, ImpressionsOfOneFingerMatchAndOtherFingersDoNot)
{
    const ImpressionVariation straight {};
    const ImpressionVariation moves[] = {
        {.dx = 9, .dy = -7, .degrees = 6, .noise = 12, .noiseSeed = 5},
        {.dx = -12, .dy = 10, .degrees = -8, .noise = 16, .noiseSeed = 6},
    };
    for (quint32 finger : {1u, 4u, 8u}) {
        const QList<Minutia> enrolled = minutiaeOf(finger, straight);
        ASSERT_GE(enrolled.size(), kMinTemplateMinutiae) << finger;
        for (const ImpressionVariation& move : moves)
            EXPECT_TRUE(minutiaeMatch(enrolled, minutiaeOf(finger, move)))
                << "finger " << finger << " moved by " << move.dx << "," << move.dy;
        // The other fingers are finger+10 and finger+11; finger 1, for example, is tried against
        // 11 and 12.
        for (quint32 other : {finger + 10, finger + 11})
            EXPECT_FALSE(minutiaeMatch(enrolled, minutiaeOf(other, straight)))
                << "finger " << finger << " against " << other;
    }
}

TEST(Minutiae, BlankGlassHasNoUsableMinutiae)
{
    QImage blank(kImpressionWidth, kImpressionHeight, QImage::Format_Grayscale8);
    // The image is a uniform grey with no ridges, so it should yield almost no minutiae.
    blank.fill(235);
    EXPECT_LT(extractMinutiae(blank).size(), kMinTemplateMinutiae);
}

TEST(Minutiae, PackedTemplateRoundTripsAndMalformedBytesAreRefused)
{
    const QList<Minutia> minutiae = minutiaeOf(3, {});
    const QByteArray packed = packMinutiae(minutiae);
    ASSERT_EQ(packed.size(), kTemplateBytes);
    const auto back = unpackMinutiae(packed);
    ASSERT_TRUE(back.has_value());
    ASSERT_EQ(back->size(), minutiae.size());
    // Every original minutia must pair with one unpacked from the template, so packing loses none.
    EXPECT_EQ(pairedMinutiae(minutiae, *back), minutiae.size());

    QByteArray tooMany = packed;
    // The first byte holds the minutia count, and a count above kMaxMinutiae must be refused.
    tooMany[0] = char(kMaxMinutiae + 1);
    EXPECT_FALSE(unpackMinutiae(tooMany).has_value());
    // A 100-byte prefix is shorter than a whole template.
    EXPECT_FALSE(unpackMinutiae(packed.left(100)).has_value());
}

} // namespace
} // namespace kelvork::fingerprint
