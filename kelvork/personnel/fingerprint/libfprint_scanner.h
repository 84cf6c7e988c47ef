#pragma once
// The fingerprint readers of libfprint: USB readers with a driver in the library, and its virtual
// image device (environment variable FP_VIRTUAL_IMAGE) through which tests hand it images.
// Enrollment takes the reader's own number of captures; the template is the library's serialised
// print. The library works through GLib's main context: Qt's event loop runs that context (and
// where Qt was built without GLib, a timer runs it while an operation waits), so a reader waiting
// for a finger never blocks the window. The library matches a print only against a fresh capture,
// so verify() captures and matches in one step.

#include "finger_scanner.h"

#include <memory>

struct _FpContext;
struct _FpDevice;
struct _FpPrint;
struct _GCancellable;
struct _GAsyncResult;
struct _GError;
class QTimer;

namespace kelvork::fingerprint {

class LibfprintScanner : public FingerScanner {
    Q_OBJECT
public:
    // The first reader the library reports, not yet opened; nothing when there is none.
    static std::unique_ptr<LibfprintScanner> findFirst();
    ~LibfprintScanner() override;

    QString description() const override;
    bool open(QString* error) override;
    void close() override;
    bool isOpen() const override { return open_; }
    int enrollStages() const override;
    void enroll() override;
    void verify(const QByteArray& storedTemplate) override;
    bool busy() const override { return cancellable_ != nullptr; }

private:
    LibfprintScanner(_FpContext* context, _FpDevice* device);
    struct Call; // one running operation, alive until the library's callback
    void begin();
    static void enrollProgress(_FpDevice* device, int stage, _FpPrint* print, void* data, _GError* error);
    static void enrollDone(void* device, _GAsyncResult* result, void* data);
    static void verifyDone(void* device, _GAsyncResult* result, void* data);
    void finish();
    void showImageOf(_FpPrint* print);

    _FpContext* context_;
    _FpDevice* device_;
    _GCancellable* cancellable_ = nullptr;
    bool open_ = false;
    QTimer* pump_ = nullptr;
};

} // namespace kelvork::fingerprint
