/*
 * Runs the simulated scanner's enroll and verify synchronously, so each emits its signals before
 * returning. Each one takes an image with capture and turns it into a framed minutiae template
 * with makeTemplate; verify then compares that template with match. The open flag and the index of
 * the next image are all that changes between calls. Enroll and verify report Failed until open
 * has succeeded.
 */
#include "simulated_scanner.h"

#include "minutiae.h"
#include "template_file.h"

#include <QDir>

namespace kelvork::fingerprint {

SimulatedScanner::SimulatedScanner(QString imageFolder, QObject* parent)
    : FingerScanner(parent), folder_(std::move(imageFolder))
{
}

QString SimulatedScanner::description() const
{
    return QStringLiteral("simulated scanner (%1)").arg(QDir::toNativeSeparators(folder_));
}

bool SimulatedScanner::open(QString* error)
{
    if (!QDir(folder_).exists()) {
        if (error)
            *error = QStringLiteral("the finger image folder %1 does not exist").arg(folder_);
        return false;
    }
    open_ = true;
    // Reopening starts again at the first image.
    next_ = 0;
    return true;
}

void SimulatedScanner::close() { open_ = false; }

QImage SimulatedScanner::capture()
{
    // The folder is listed again on every capture, so images added or removed while the scanner is
    // open are seen at once; the modulo below keeps next_ in range if the folder has shrunk.
    const QStringList files = QDir(folder_).entryList({QStringLiteral("*.png"), QStringLiteral("*.bmp")},
                                                      QDir::Files, QDir::Name);
    if (!open_ || files.isEmpty())
        return {};
    const QString file = files[next_ % files.size()];
    // With three images, next_ goes 0, 1, 2, 0, so the fourth capture repeats the first image.
    next_ = (next_ + 1) % int(files.size());
    return QImage(QDir(folder_).filePath(file)).convertToFormat(QImage::Format_Grayscale8);
}

QByteArray SimulatedScanner::makeTemplate(const QImage& image)
{
    const QList<Minutia> minutiae = extractMinutiae(image);
    // Fewer than kMinTemplateMinutiae minutiae give an empty result, which enroll and verify
    // report as ImageUnusable.
    if (minutiae.size() < kMinTemplateMinutiae)
        return {};
    return frameTemplate(packMinutiae(minutiae));
}

std::optional<bool> SimulatedScanner::match(const QByteArray& liveTemplate, const QByteArray& storedTemplate)
{
    const auto stored = unframeTemplate(storedTemplate);
    const auto live = unframeTemplate(liveTemplate);
    if (!stored || !live)
        return std::nullopt;
    const auto storedMinutiae = unpackMinutiae(*stored);
    const auto liveMinutiae = unpackMinutiae(*live);
    if (!storedMinutiae || !liveMinutiae)
        return std::nullopt;
    return minutiaeMatch(*liveMinutiae, *storedMinutiae);
}

void SimulatedScanner::enroll()
{
    if (!open_) {
        emit enrolled(ScanResult::Failed, {}, QStringLiteral("the scanner is not open"));
        return;
    }
    const QImage image = capture();
    if (image.isNull()) {
        emit enrolled(ScanResult::NoFinger, {}, {});
        return;
    }
    emit imageCaptured(image);
    const QByteArray templ = makeTemplate(image);
    if (templ.isEmpty()) {
        emit enrolled(ScanResult::ImageUnusable, {}, {});
        return;
    }
    emit enrollStageDone(1, 1);
    emit enrolled(ScanResult::Done, templ, {});
}

void SimulatedScanner::verify(const QByteArray& storedTemplate)
{
    if (!open_) {
        emit verified(ScanResult::Failed, false, QStringLiteral("the scanner is not open"));
        return;
    }
    // The stored template is checked before capturing, so an unreadable file reports
    // TemplateUnreadable without using up one of the folder's images.
    if (!unframeTemplate(storedTemplate)) {
        emit verified(ScanResult::TemplateUnreadable, false, {});
        return;
    }
    const QImage image = capture();
    if (image.isNull()) {
        emit verified(ScanResult::NoFinger, false, {});
        return;
    }
    emit imageCaptured(image);
    const QByteArray live = makeTemplate(image);
    const std::optional<bool> matched = live.isEmpty() ? std::nullopt : match(live, storedTemplate);
    if (!matched) {
        // An empty live template means the image was unusable; otherwise match failed to unframe
        // or unpack a template, which is reported as an unreadable template.
        emit verified(live.isEmpty() ? ScanResult::ImageUnusable : ScanResult::TemplateUnreadable, false, {});
        return;
    }
    emit verified(ScanResult::Done, *matched, {});
}

} // namespace kelvork::fingerprint
