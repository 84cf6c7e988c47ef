#include "punch_handling.h"

#include <string_view>

namespace kelvork::handling {
namespace {

QString qtext(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

PunchHandlingResult failed(const QString& message) { return {PunchHandlingOutcome::Failed, message}; }

PunchHandlingResult gone(const QString& userid, const QString& checktime)
{
    return {PunchHandlingOutcome::PunchGone,
            QStringLiteral("The punch of %1 at %2 is no longer in the database.").arg(userid, checktime)};
}

} // namespace

PunchHandlingResult ApplyPunchHandling(Database& db, engine::MemRecordRow& row,
                                       const engine::CalcTexts& texts, const QString& operatorName,
                                       const QString& whys)
{
    // A row without a handling writes nothing, not even a log row: the log lists changes only.
    const bool remove = row.Handling == engine::PunchHandling::Delete;
    const std::string_view newType = engine::PunchTypeCode(row.RetypeTo);
    if (!remove && (row.Handling != engine::PunchHandling::Retype || newType.empty()))
        return {};

    const QString userid = qtext(row.Ucode.view());
    const QString checktime = qtext(row.Checktime.view());
    const Params key {{"Userid", userid}, {"Checktime", checktime}};

    Transaction tx(db);
    if (!tx.ok())
        return failed(tx.commit().message());

    Query punch = db.query("select Checktype, Sensorid from Checkinout "
                           "where Userid=:Userid and Checktime=:Checktime",
                           key);
    if (!punch.ok())
        return failed(punch.error());
    if (!punch.next())
        return gone(userid, checktime);
    const QString previousType = punch.text("Checktype");
    const QString sensorid = punch.text("Sensorid");

    const int opFlag = remove ? 3 : 2;
    DbStatus st =
        db.exec("insert into CheckLog (Userid, Checktime, Checktype, Sensorid, OPFlag, Whys, OPname) "
                "values (:Userid, :Checktime, :Checktype, :Sensorid, :OPFlag, :Whys, :OPname)",
                {{"Userid", userid},
                 {"Checktime", checktime},
                 {"Checktype", previousType},
                 {"Sensorid", sensorid},
                 {"OPFlag", opFlag},
                 {"Whys", whys},
                 {"OPname", operatorName}});
    if (!st.ok())
        return failed(st.message());

    int changed = 0;
    if (remove) {
        st = db.exec("delete from Checkinout where Userid=:Userid and Checktime=:Checktime", key, &changed);
    } else {
        st = db.exec(
            "update Checkinout set Checktype=:Checktype, Checked=:Checked "
            "where Userid=:Userid and Checktime=:Checktime",
            {{"Checktype", QString::fromLatin1(newType.data(), static_cast<qsizetype>(newType.size()))},
             {"Checked", true},
             {"Userid", userid},
             {"Checktime", checktime}},
            &changed);
    }
    if (!st.ok())
        return failed(st.message());
    // Another station may have removed the punch between the lookup and the change.
    if (changed == 0)
        return gone(userid, checktime);

    st = tx.commit();
    if (!st.ok())
        return failed(st.message());

    if (remove)
        return {PunchHandlingOutcome::Deleted, {}};
    row.StoredType = row.RetypeTo;
    row.Utypename = texts.TypeText(row.RetypeTo);
    row.Checked = true;
    row.Handling = engine::PunchHandling::None;
    row.RetypeTo = engine::PunchType::Other;
    row.Disposeplan.clear();
    row.Category = engine::RecordCategory::Normal;
    row.Errorshow = texts.RecordErrorType1;
    return {PunchHandlingOutcome::Retyped, {}};
}

} // namespace kelvork::handling
