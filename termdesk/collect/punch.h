#pragma once
// One punch as Checkinout keeps it, made from a terminal's clocking record.

#include <QString>

namespace termdesk {

struct Punch {
    QString userid;    // the record's person number in decimal
    QString checktime; // 'yyyy-MM-dd HH:mm:ss'
    QString checktype; // one character
    QString sensorid;  // the terminal's number from the configuration
};

} // namespace termdesk
