// The connection dialog: preset from the current string, the string it builds for a file or a
// server, and the refusal of an empty choice.
#include "connection_string.h"
#include "frm_datalink.h"
#include "message_box.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <gtest/gtest.h>

using kelvork::shell::TFrmDataLink;

// The preset names a server, so the server choice is checked and the file field is disabled. The
// new password holds a semicolon, a quote, a percent sign and a backslash, and it must parse back
// out of the built string unchanged.
TEST(FrmDataLink, PresetsAndBuildsServerAndFileStrings)
{
    TFrmDataLink d("Provider=PostgreSQL;Host=db1;Port=5433;Database=att;User ID=clerk;Password=\"p;w'%\\\"");
    EXPECT_TRUE(d.findChild<QRadioButton*>("R_Server")->isChecked());
    EXPECT_EQ(d.findChild<QLineEdit*>("E_Host")->text(), "db1");
    EXPECT_EQ(d.findChild<QSpinBox*>("E_Port")->value(), 5433);
    EXPECT_FALSE(d.findChild<QLineEdit*>("E_File")->isEnabled());
    d.findChild<QLineEdit*>("E_Password")->setText("new;pass'%\\");
    const kelvork::ConnectionSettings s = kelvork::parseConnectionString(d.connectionString());
    EXPECT_EQ(s.engine, kelvork::Engine::PostgreSQL);
    EXPECT_EQ(s.database, "att");
    EXPECT_EQ(s.user, "clerk");
    EXPECT_EQ(s.password, "new;pass'%\\") << "the password reaches the string unchanged";

    // Switching to the file choice enables the file field. A path with a space and a semicolon
    // must come back whole.
    d.findChild<QRadioButton*>("R_File")->setChecked(true);
    EXPECT_TRUE(d.findChild<QLineEdit*>("E_File")->isEnabled());
    d.findChild<QLineEdit*>("E_File")->setText("/srv/att/Rud 2003;x.db");
    EXPECT_EQ(kelvork::databaseFilePath(d.connectionString()), "/srv/att/Rud 2003;x.db");
}

TEST(FrmDataLink, EmptyChoiceIsRefusedAndTheDialogStays)
{
    // A string that cannot be parsed presets the file choice with an empty path, so OK has nothing
    // to accept.
    TFrmDataLink d("garbage");
    EXPECT_TRUE(d.findChild<QRadioButton*>("R_File")->isChecked());
    EXPECT_TRUE(d.findChild<QLineEdit*>("E_File")->text().isEmpty());
    QStringList warnings;
    // Records each message text and answers it, so no real message box blocks the test.
    kelvork::ui::ScopedMessageBoxHook hook([&](kelvork::ui::MessageKind, const QString&, const QString& t) {
        warnings << t;
        return true;
    });
    d.show();
    d.findChild<QPushButton*>("S_OK")->click();
    EXPECT_EQ(warnings, QStringList {QStringLiteral("请选择数据库文件或填写数据库名称！")});
    EXPECT_TRUE(d.isVisible());
    // The result stays 0, so the refused click neither accepted nor closed the dialog.
    EXPECT_EQ(d.result(), 0);
    d.findChild<QLineEdit*>("E_File")->setText("/tmp/x.db");
    d.findChild<QPushButton*>("S_OK")->click();
    EXPECT_EQ(d.result(), int(QDialog::Accepted));
}
