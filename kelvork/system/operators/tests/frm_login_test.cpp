/*
 * Drives the login dialog TFrmLogin over the fixture's database and checks the results in the
 * dialog, in the CZY record and in the recorded messages. The cases cover how wrong passwords are
 * counted, how unknown and differently cased names are found, how the pick list preselects, how
 * the keys move focus and which language section supplies the texts. Each attempt sets the fields
 * and clicks SP_OK directly, so only the keyboard test exercises key handling.
 */
#include "frm_login.h"
#include "language_check.h"
#include "login.h"
#include "operator_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

using namespace kelvork;
using namespace kelvork::operators;
using kelvork::operators::test::OperatorFixture;

namespace {

class Login : public OperatorFixture {
protected:
    // Types name and password into the dialog and presses SP_OK.
    void attempt(TFrmLogin& dialog, const QString& name, const QString& password)
    {
        dialog.U_name->setText(name);
        dialog.U_Pass->setText(password);
        dialog.SP_OK->click();
    }
};

// The notices after a dialog's first and second wrong password, each naming the chances left.
const QString kErrorPwd2 = QStringLiteral("管理员密码输入错误，还有 2 次机会，\n请重新输入您的密码！");
const QString kErrorPwd1 = QStringLiteral("管理员密码输入错误，还有 1 次机会，\n请重新输入您的密码！");

} // namespace

// Failures count per dialog, not per name: two names share the three tries. The third failure
// rejects the dialog and leaves CZY logged out, and every message is a Notice.
TEST_F(Login, ThreeWrongPasswordsOfDifferentNamesEndTheProgram)
{
    addOperator("zhang", "1");
    addOperator("li", "2");
    // The second argument is the login type: the tests show 0 and 2 using the typed-name edit and
    // 1 using the pick list.
    TFrmLogin dialog(db(), "0");
    dialog.show();
    attempt(dialog, "zhang", "x");
    attempt(dialog, "li", "y");
    EXPECT_TRUE(dialog.isVisible());
    attempt(dialog, "zhang", "z");
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_FALSE(dialog.loggedIn());
    EXPECT_FALSE(CZY().loggedIn);
    EXPECT_EQ(texts(), (QStringList {kErrorPwd2, kErrorPwd1, "管理员密码输入错误，系统终止运行！"}));
    for (const auto& m : messages_)
        EXPECT_EQ(m.kind, ui::MessageKind::Notice);
}

TEST_F(Login, TwoWrongThenRightLogsInWithTheStoredRights)
{
    const int id = addOperator("zhang", "secret", "YNYYYYYYYYYYYYYY", "A3ZA5Z");
    TFrmLogin dialog(db(), "2");
    EXPECT_TRUE(dialog.U_name_cmb->isHidden());
    dialog.show();
    // A password that differs only in letter case counts as wrong, and so does an empty one.
    attempt(dialog, "zhang", "Secret"); // case matters
    attempt(dialog, "zhang", "");
    attempt(dialog, "zhang", "secret");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(dialog.loggedIn());
    EXPECT_EQ(dialog.failures(), 2);
    EXPECT_EQ(texts(), (QStringList {kErrorPwd2, kErrorPwd1}));
    EXPECT_EQ(CZY().Opid, id);
    EXPECT_EQ(CZY().name, "zhang");
    EXPECT_EQ(CZY().password, "secret");
    EXPECT_EQ(CZY().rights, "YNYYYYYYYYYYYYYY");
    // deptList is derived from the stored A3ZA5Z when the record is filled.
    EXPECT_EQ(CZY().deptList, "3,5");
}

TEST_F(Login, UnknownNamesStayInTheDialogAndCountNoFailure)
{
    addOperator("zhang", "1");
    TFrmLogin dialog(db(), "0");
    dialog.show();
    // An empty name and names containing quotes find no operator. Each shows the unknown-name
    // message, counts no failure and leaves the dialog open.
    for (const char* name : {"", "nobody", "O'Brien", "zhang' --"})
        attempt(dialog, name, "1");
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.failures(), 0);
    EXPECT_EQ(texts(), QStringList(4, "管理员输入错误！"));
    EXPECT_EQ(dialog.U_name->selectedText(), "zhang' --"); // the typed name is selected again
    attempt(dialog, "zhang", "1");
    EXPECT_TRUE(dialog.loggedIn());
}

TEST_F(Login, TheNameIsFoundInAnyLetterCaseAndAnExactNameWins)
{
    const int zhang = addOperator("Zhang", "1");
    const int upper = addOperator("LI", "2");
    const int lower = addOperator("li", "3");
    struct Case {
        const char* typed;
        const char* password;
        int opid;
    };
    // Exact names win over case-insensitive ones: li finds the later li, while Li matches neither
    // exactly and finds LI, the first in table order.
    for (const Case& c : {Case {"zhang", "1", zhang}, Case {"ZHANG", "1", zhang}, Case {"LI", "2", upper},
                          Case {"li", "3", lower}, Case {"Li", "2", upper}}) {
        // Reset so each case starts logged out.
        CZY() = {};
        TFrmLogin dialog(db(), "0");
        dialog.show();
        attempt(dialog, c.typed, c.password);
        EXPECT_TRUE(dialog.loggedIn()) << c.typed;
        EXPECT_EQ(CZY().Opid, c.opid) << c.typed;
        EXPECT_EQ(dialog.failures(), 0) << c.typed;
    }
    EXPECT_TRUE(messages_.isEmpty());

    // The unattended login finds him the same way.
    CZY() = {};
    EXPECT_TRUE(loginWithoutDialog(db(), "zHaNg", "1", "0"));
    EXPECT_EQ(CZY().Opid, zhang);
}

// Admin and ADMIN both exist with every right refused. The pick list selects the last ADMIN, at
// index 2. Logging in as it is expected to grant all 32 rights and the marks A1ZA2Z of departments
// 1 and 2, whatever is stored.
TEST_F(Login, PickListPreselectsTheLastAdminAndGivesEveryRight)
{
    addDept("总公司", 0);
    addDept("生产部", 1);
    addOperator("Admin", "", "NNNNNNNNNNNNNNNN", "");
    addOperator("zhang", "1", "NNNNNNNNNNNNNNNN", "");
    addOperator("ADMIN", "2", "NNNNNNNNNNNNNNNN", "");
    TFrmLogin dialog(db(), "1");
    EXPECT_TRUE(dialog.U_name->isHidden());
    ASSERT_EQ(dialog.U_name_cmb->count(), 3);
    EXPECT_EQ(dialog.U_name_cmb->itemText(1), "zhang");
    EXPECT_EQ(dialog.U_name_cmb->currentIndex(), 2);
    dialog.show();
    dialog.U_Pass->setText("2");
    dialog.SP_OK->click();
    ASSERT_TRUE(dialog.loggedIn());
    EXPECT_EQ(CZY().name, "ADMIN");
    EXPECT_EQ(CZY().rights, kAllRights);
    EXPECT_EQ(CZY().deptRights, "A1ZA2Z");
}

TEST_F(Login, PickListWithoutAdminPreselectsNothing)
{
    addOperator("zhang", "1");
    TFrmLogin dialog(db(), "1");
    EXPECT_EQ(dialog.U_name_cmb->currentIndex(), -1);
}

TEST_F(Login, KeysMoveToThePasswordLogInAndCancel)
{
    addOperator("zhang", "1");
    {
        TFrmLogin dialog(db(), "0");
        dialog.show();
        // Key clicks need the dialog active so that focus moves between its widgets.
        QApplication::setActiveWindow(&dialog);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        dialog.U_name->setFocus();
        QTest::keyClicks(dialog.U_name, "zhang");
        // Return in the name field moves focus to the password; Return there logs in.
        QTest::keyClick(dialog.U_name, Qt::Key_Return);
        EXPECT_TRUE(dialog.U_Pass->hasFocus());
        QTest::keyClicks(dialog.U_Pass, "1");
        QTest::keyClick(dialog.U_Pass, Qt::Key_Return);
        EXPECT_TRUE(dialog.loggedIn());
    }
    {
        TFrmLogin dialog(db(), "1");
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        dialog.U_name_cmb->setFocus();
        // With the pick list, Return on the combo also moves to the password, and Escape there
        // rejects the dialog.
        QTest::keyClick(dialog.U_name_cmb, Qt::Key_Return);
        EXPECT_TRUE(dialog.U_Pass->hasFocus());
        QTest::keyClick(dialog.U_Pass, Qt::Key_Escape);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        EXPECT_FALSE(dialog.loggedIn());
    }
    EXPECT_TRUE(messages_.isEmpty());
}

TEST_F(Login, TextsComeFromSectionFrmLogin)
{
    // Keys are widget name plus .Caption under the section named after the dialog.
    writeLanguageFile("[FrmLogin]\nFrmLogin.Caption=Log in\nM_name.Caption=Operator:\n"
                      "M_Password.Caption=Password:\nSP_OK.Caption=&OK\nSP_Exit.Caption=&Cancel\n");
    TFrmLogin dialog(db(), "0");
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Log in");
    EXPECT_EQ(dialog.M_name->text(), "Operator:");
    EXPECT_EQ(dialog.M_Password->text(), "Password:");
    EXPECT_EQ(dialog.SP_OK->text(), "&OK");
    EXPECT_EQ(dialog.SP_Exit->text(), "&Cancel");
    EXPECT_EQ(dialog.U_Pass->echoMode(), QLineEdit::Password);
}

TEST_F(Login, LanguageFilesHoldEveryTextOfTheDialog)
{
    TFrmLogin dialog(db(), "0");
    // An empty list means the language files define a key for every text of the dialog.
    EXPECT_EQ(languages::missingScreenKeys(&dialog, "FrmLogin"), QStringList());
}
