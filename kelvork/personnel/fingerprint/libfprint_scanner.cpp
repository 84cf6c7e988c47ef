// GLib's headers use the word `signals`, which Qt defines as a keyword: they come first.
#include <fprint.h>

#include "libfprint_scanner.h"

#include <QAbstractEventDispatcher>
#include <QPointer>
#include <QTimer>

namespace kelvork::fingerprint {

// Allocated per operation and handed to the library as the callbacks' user data; the finish
// callback takes ownership and deletes it.
struct LibfprintScanner::Call {
    QPointer<LibfprintScanner> owner; // null when the scanner went before the library answered
};

namespace {

QString messageOf(GError* error)
{
    return error ? QString::fromUtf8(error->message) : QString();
}

} // namespace

// Only the first device is taken. Without devices the context is released; otherwise the scanner
// keeps the context and its own reference to the device, and releases both in its destructor.
std::unique_ptr<LibfprintScanner> LibfprintScanner::findFirst()
{
    FpContext* context = fp_context_new();
    GPtrArray* devices = fp_context_get_devices(context);
    if (!devices || devices->len == 0) {
        g_object_unref(context);
        return nullptr;
    }
    auto* device = FP_DEVICE(g_object_ref(g_ptr_array_index(devices, 0)));
    return std::unique_ptr<LibfprintScanner>(new LibfprintScanner(context, device));
}

LibfprintScanner::LibfprintScanner(_FpContext* context, _FpDevice* device)
    : context_(context), device_(device)
{
    // Qt's event loop runs GLib's default context unless Qt was built without GLib.
    const QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    // The timer drains every pending GLib event without blocking, once per 10 ms; begin() starts
    // it and finish() stops it, so it runs only while an operation waits.
    if (!dispatcher || !dispatcher->inherits("QEventDispatcherGlib")) {
        pump_ = new QTimer(this);
        pump_->setInterval(10);
        connect(pump_, &QTimer::timeout, this, [] {
            while (g_main_context_iteration(nullptr, FALSE)) {
            }
        });
    }
}

LibfprintScanner::~LibfprintScanner()
{
    close();
    g_object_unref(device_);
    g_object_unref(context_);
}

QString LibfprintScanner::description() const { return QString::fromUtf8(fp_device_get_name(device_)); }

bool LibfprintScanner::open(QString* error)
{
    if (open_)
        return true;
    GError* failure = nullptr;
    if (!fp_device_open_sync(device_, nullptr, &failure)) {
        if (error)
            *error = messageOf(failure);
        g_clear_error(&failure);
        return false;
    }
    open_ = true;
    return true;
}

void LibfprintScanner::close()
{
    // Cancels and then runs GLib's context, blocking, until the finish callback clears
    // cancellable_ through finish().
    if (cancellable_) {
        g_cancellable_cancel(cancellable_);
        // Let the library finish the cancelled call before the device closes.
        while (cancellable_ && g_main_context_iteration(nullptr, TRUE)) {
        }
    }
    if (open_)
        fp_device_close_sync(device_, nullptr, nullptr);
    open_ = false;
}

int LibfprintScanner::enrollStages() const { return fp_device_get_nr_enroll_stages(device_); }

// A non-null cancellable_ is what busy() reports, so it must be set before the library call
// starts.
void LibfprintScanner::begin()
{
    cancellable_ = g_cancellable_new();
    if (pump_)
        pump_->start();
}

void LibfprintScanner::finish()
{
    g_clear_object(&cancellable_);
    if (pump_)
        pump_->stop();
}

void LibfprintScanner::showImageOf(_FpPrint* print)
{
    FpImage* image = print ? fp_print_get_image(print) : nullptr;
    if (!image)
        return;
    gsize length = 0;
    const guchar* data = fp_image_get_data(image, &length);
    const int w = int(fp_image_get_width(image)), h = int(fp_image_get_height(image));
    // The buffer must hold at least width times height bytes of one byte per pixel.
    if (!data || w <= 0 || h <= 0 || length < gsize(w) * gsize(h))
        return;
    // copy() detaches the image from the library's buffer.
    emit imageCaptured(QImage(data, w, h, w, QImage::Format_Grayscale8).copy());
}

void LibfprintScanner::enroll()
{
    // Failure is reported at once, from within this call.
    if (!open_ || busy()) {
        emit enrolled(ScanResult::Failed, {}, QStringLiteral("the reader is not open or busy"));
        return;
    }
    begin();
    FpPrint* templ = fp_print_new(device_);
    fp_print_set_finger(templ, FP_FINGER_UNKNOWN);
    auto* call = new Call {this};
    fp_device_enroll(device_, templ, cancellable_, enrollProgress, call, nullptr,
                     reinterpret_cast<GAsyncReadyCallback>(&LibfprintScanner::enrollDone), call);
}

// The image is shown on each stage; a stage is counted only when it comes without an error.
void LibfprintScanner::enrollProgress(_FpDevice*, int stage, _FpPrint* print, void* data, _GError* error)
{
    auto* call = static_cast<Call*>(data);
    if (!call->owner)
        return;
    call->owner->showImageOf(print);
    if (!error)
        emit call->owner->enrollStageDone(stage, call->owner->enrollStages());
}

void LibfprintScanner::enrollDone(void* device, _GAsyncResult* result, void* data)
{
    // The result and the error are taken even when the owner is gone, so the library's objects are
    // always released.
    std::unique_ptr<Call> call(static_cast<Call*>(data));
    GError* error = nullptr;
    FpPrint* print = fp_device_enroll_finish(FP_DEVICE(device), result, &error);
    LibfprintScanner* self = call->owner;
    QByteArray bytes;
    if (print) {
        guchar* serialised = nullptr;
        gsize length = 0;
        if (fp_print_serialize(print, &serialised, &length, &error))
            bytes = QByteArray(reinterpret_cast<const char*>(serialised), qsizetype(length));
        g_free(serialised);
        g_object_unref(print);
    }
    const QString message = messageOf(error);
    const bool cancelled = error && g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED);
    g_clear_error(&error);
    if (!self)
        return;
    self->finish();
    // Empty bytes mean failure: a cancelled enrollment reports Failed, any other failure
    // ImageUnusable.
    if (!bytes.isEmpty())
        emit self->enrolled(ScanResult::Done, bytes, {});
    else
        emit self->enrolled(cancelled ? ScanResult::Failed : ScanResult::ImageUnusable, {}, message);
}

void LibfprintScanner::verify(const QByteArray& storedTemplate)
{
    // Failure is reported at once, from within this call.
    if (!open_ || busy()) {
        emit verified(ScanResult::Failed, false, QStringLiteral("the reader is not open or busy"));
        return;
    }
    GError* error = nullptr;
    FpPrint* stored = fp_print_deserialize(reinterpret_cast<const guchar*>(storedTemplate.constData()),
                                           gsize(storedTemplate.size()), &error);
    // A template the library cannot read fails at once with TemplateUnreadable, and no capture
    // starts.
    if (!stored) {
        const QString message = messageOf(error);
        g_clear_error(&error);
        emit verified(ScanResult::TemplateUnreadable, false, message);
        return;
    }
    begin();
    auto* call = new Call {this};
    fp_device_verify(device_, stored, cancellable_, nullptr, nullptr, nullptr,
                     reinterpret_cast<GAsyncReadyCallback>(&LibfprintScanner::verifyDone), call);
    g_object_unref(stored);
}

void LibfprintScanner::verifyDone(void* device, _GAsyncResult* result, void* data)
{
    std::unique_ptr<Call> call(static_cast<Call*>(data));
    GError* error = nullptr;
    gboolean match = FALSE;
    FpPrint* scanned = nullptr;
    const bool ok = fp_device_verify_finish(FP_DEVICE(device), result, &match, &scanned, &error);
    LibfprintScanner* self = call->owner;
    if (self)
        self->showImageOf(scanned);
    g_clear_object(&scanned);
    const QString message = messageOf(error);
    // A retry error (a capture that can be taken again) becomes ImageUnusable; invalid data
    // becomes TemplateUnreadable; anything else becomes Failed. `match` counts only when the call
    // succeeded.
    const bool retry = error && error->domain == FP_DEVICE_RETRY;
    const bool incompatible = error && g_error_matches(error, FP_DEVICE_ERROR, FP_DEVICE_ERROR_DATA_INVALID);
    g_clear_error(&error);
    if (!self)
        return;
    self->finish();
    if (ok)
        emit self->verified(ScanResult::Done, match, {});
    else
        emit self->verified(retry ? ScanResult::ImageUnusable
                                  : incompatible ? ScanResult::TemplateUnreadable : ScanResult::Failed,
                            false, message);
}

} // namespace kelvork::fingerprint
