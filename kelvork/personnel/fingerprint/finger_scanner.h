#pragma once
// The desk fingerprint scanner as the fingerprint tab sees it. A scanner is found (the factory in
// scanner_choice.h), opened, asked to enroll a finger or to verify one against a stored template,
// and closed. Enrolling captures images and makes a template from them; verifying captures an
// image and matches its template with the stored one. Both run asynchronously: they return at
// once and report through the signals below on the thread that started them, so the window keeps
// working while the scanner waits for a finger.
//
// A template is what the tab writes into the employee's template file, as this scanner makes it;
// only the scanner that made it reads it back.

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QString>

namespace kelvork::fingerprint {

enum class ScanResult {
    Done,               // enrolled, or verified (matched or not)
    NoFinger,           // no finger was on the scanner
    ImageUnusable,      // an image came, but no template could be made from it
    TemplateUnreadable, // the stored template is not one this scanner reads
    Failed,             // the scanner failed or was closed meanwhile; see the error text
};

class FingerScanner : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~FingerScanner() override = default;

    // What the scanner is, for messages (e.g. the reader's name).
    virtual QString description() const = 0;
    // Opens the scanner; false with `error` set when it cannot be used.
    virtual bool open(QString* error) = 0;
    // Ends a running operation (it reports Failed) and releases the scanner. Safe when not open.
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    // How many captures an enrollment takes (the reader's own number of stages).
    virtual int enrollStages() const = 0;

    // One operation at a time; starting another while one runs reports Failed for the new one.
    virtual void enroll() = 0;
    virtual void verify(const QByteArray& storedTemplate) = 0;
    virtual bool busy() const = 0;

signals:
    // An image the scanner captured (for the preview), and each enrollment stage done.
    void imageCaptured(const QImage& image);
    void enrollStageDone(int stage, int stages);
    void enrolled(kelvork::fingerprint::ScanResult result, const QByteArray& templ, const QString& error);
    void verified(kelvork::fingerprint::ScanResult result, bool matched, const QString& error);
};

} // namespace kelvork::fingerprint
