#pragma once
// A fresh SQLite database with a small department tree, texts from an empty folder (built-in
// texts), every message box answered and recorded, and the operator Admin logged in with every
// department: what the personnel screens' tests start from.

#include "column_visibility.h"
#include "data_module.h"
#include "message_box.h"
#include "operator_store.h"
#include "rights.h"
#include "sys_config.h"
#include "test_database.h"
#include "texts.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace kelvork::personnel::test {

// A list's texts on one line each, for readable failures.
inline std::string lines(const QStringList& list) { return list.join('\n').toStdString(); }

class PersonnelFixture : public ::testing::Test {
protected:
    // The engine the database runs on; suites over both engines give their parameter.
    virtual Engine engine() const { return Engine::SQLite; }

    void SetUp() override
    {
        tdb_ = std::make_unique<testdb::TestDatabase>(engine());
        if (!tdb_->available())
            GTEST_SKIP() << tdb_->skipReason().toStdString();
        ASSERT_TRUE(tdb_->ok()) << tdb_->error().toStdString();
        texts::configure(folder_.path(), 1);
        config::setProgramFolder(folder_.path() + "/");
        ui::gridLayoutSettings().remove("UserInfo"); // the employee list's layout starts as designed
        // 1 head office; 2 and 3 below it; 4 below 2.
        addDept(1, "总公司", 0);
        addDept(2, "生产部", 1);
        addDept(3, "财务部", 1);
        addDept(4, "一车间", 2);
        ASSERT_TRUE(
            operators::insertOperator(db(), {0, "Admin", "", operators::kAllRights, "A1ZA2ZA3ZA4Z"}, &opid_)
                .ok());
        login("A1ZA2ZA3ZA4Z");
        ASSERT_TRUE(dm_.open(tdb_->connectionString()).ok());
    }
    void TearDown() override
    {
        operators::CZY() = {};
        ui::gridLayoutSettings().remove("UserInfo");
    }

    Database& db() { return dm_.isConnected() ? dm_.db() : tdb_->db(); }

    void login(const QString& deptRights)
    {
        operators::TCZY& czy = operators::CZY();
        czy = {};
        czy.loggedIn = true;
        czy.Opid = opid_;
        czy.name = "Admin";
        czy.rights = operators::kAllRights;
        czy.setDeptRights(deptRights);
    }
    void addDept(int id, const char* name, int sup)
    {
        ASSERT_TRUE(tdb_->db()
                        .exec("insert into Dept (Deptid, Deptname, SupDeptid) values (:I, :N, :S)",
                              {{"I", id}, {"N", QString::fromUtf8(name)}, {"S", sup}})
                        .ok());
    }
    void addEmployee(const QString& userid, const QString& name, int deptid, const QString& cardnum = {})
    {
        ASSERT_TRUE(db().exec("insert into Userinfo (Userid, Name, Deptid, Cardnum) values (:U, :N, :D, :C)",
                              {{"U", userid}, {"N", name}, {"D", deptid}, {"C", cardnum}})
                        .ok());
    }
    int count(const QString& sql, const Params& params = {}) { return db().scalar(sql, params).toInt(); }
    QString text(const QString& sql, const Params& params = {})
    {
        return db().scalar(sql, params).toString();
    }
    // Writes a line into the language file of the built-in language (Kelvork.chs).
    void writeLanguageFile(const QByteArray& content)
    {
        QFile file(QDir(folder_.path()).filePath("Kelvork.chs"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
        file.close();
        texts::configure(folder_.path(), 1);
    }

    std::unique_ptr<testdb::TestDatabase> tdb_;
    TDM dm_;
    QTemporaryDir folder_;
    int opid_ = 0;
    QStringList messages_;
    bool confirmAnswer_ = true;
    ui::ScopedMessageBoxHook hook_ {[this](ui::MessageKind, const QString&, const QString& text) {
        messages_ << text;
        return confirmAnswer_;
    }};
};

} // namespace kelvork::personnel::test
