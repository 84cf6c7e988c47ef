/*
 * Turns the Fingerprint section of the config file into a ScannerSetting, and that setting into a
 * scanner that is not yet opened; the caller opens it.
 */
#include "scanner_choice.h"

#include "ini_file.h"
#include "libfprint_scanner.h"
#include "simulated_scanner.h"
#include "sys_config.h"

#include <QDir>

namespace kelvork::fingerprint {

ScannerSetting readScannerSetting(const QString& programFolder)
{
    const IniFile file(config::configFilePath(programFolder));
    const QString section = QStringLiteral("Fingerprint");
    ScannerSetting setting;
    // Only "simulated" and "none" change the kind, with case and surrounding spaces ignored; auto,
    // libfprint, an empty value or any other word keeps the Reader default.
    const QString kind = file.value(section, QStringLiteral("Scanner")).trimmed().toLower();
    if (kind == QLatin1String("simulated"))
        setting.kind = ScannerSetting::Kind::Simulated;
    else if (kind == QLatin1String("none"))
        setting.kind = ScannerSetting::Kind::None;
    const QString folder = file.value(section, QStringLiteral("ImageFolder")).trimmed();
    // The default is made by plain concatenation, so programFolder must end in a separator; a
    // relative ImageFolder such as FingerImages resolves against programFolder, and an absolute
    // one stays as it is.
    setting.imageFolder = folder.isEmpty() ? programFolder + QStringLiteral("FingerImages")
                                           : QDir(programFolder).absoluteFilePath(folder);
    return setting;
}

std::unique_ptr<FingerScanner> findScanner(const ScannerSetting& setting)
{
    switch (setting.kind) {
    case ScannerSetting::Kind::Simulated:
        return std::make_unique<SimulatedScanner>(setting.imageFolder);
    case ScannerSetting::Kind::Reader:
        return LibfprintScanner::findFirst();
    case ScannerSetting::Kind::None:
        break;
    }
    return nullptr;
}

} // namespace kelvork::fingerprint
