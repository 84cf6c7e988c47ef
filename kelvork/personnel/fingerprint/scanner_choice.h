#pragma once
// Which scanner the fingerprint tab uses, from section "Fingerprint" of Pendrix.dat:
//   Scanner=auto        the first fingerprint reader libfprint finds, else none (the default)
//   Scanner=libfprint   the same
//   Scanner=simulated   the simulated scanner over the images of ImageFolder
//   Scanner=none        no scanner: the tab says the scanner is not connected
//   ImageFolder=...     the simulated scanner's folder (default: program folder + "FingerImages")

#include "finger_scanner.h"

#include <memory>

namespace kelvork::fingerprint {

struct ScannerSetting {
    enum class Kind { Reader, Simulated, None };
    Kind kind = Kind::Reader;
    QString imageFolder;
};
ScannerSetting readScannerSetting(const QString& programFolder);

// The scanner of `setting`, not yet opened; nothing when there is none.
std::unique_ptr<FingerScanner> findScanner(const ScannerSetting& setting);

} // namespace kelvork::fingerprint
