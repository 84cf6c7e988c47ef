#pragma once
// A scanner without hardware, for demonstrations and tests: each capture takes the next finger
// image (PNG or BMP) of a folder in name order, starting over after the last; an empty folder is
// a scanner with no finger on it. Its template is the image's minutiae (minutiae.h) in the framed
// template file format; its match is the minutiae match. One capture makes an enrollment.

#include "finger_scanner.h"

#include <QStringList>

#include <optional>

namespace kelvork::fingerprint {

class SimulatedScanner : public FingerScanner {
    Q_OBJECT
public:
    explicit SimulatedScanner(QString imageFolder, QObject* parent = nullptr);

    QString description() const override;
    bool open(QString* error) override;
    void close() override;
    bool isOpen() const override { return open_; }
    int enrollStages() const override { return 1; }
    void enroll() override;
    void verify(const QByteArray& storedTemplate) override;
    bool busy() const override { return false; } // every operation ends before it returns

    // The steps the operations are made of.
    QImage capture(); // null when there is no finger (no image)
    static QByteArray makeTemplate(const QImage& image); // empty when the image has too few minutiae
    // Nothing when `storedTemplate` is not a readable framed template.
    static std::optional<bool> match(const QByteArray& liveTemplate, const QByteArray& storedTemplate);

private:
    QString folder_;
    bool open_ = false;
    int next_ = 0;
};

} // namespace kelvork::fingerprint
