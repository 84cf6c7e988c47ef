/*
 * Tests the password-change dialog TFrmPass on a fresh database with one operator logged in under
 * the password "old". The helper fills all three edits and clicks S_OK, and the stored password is
 * read back through unscramblePassword. The tests check that bad entries only warn, that a good
 * entry stores the scrambled new password and updates CZY(), and that the language files cover the
 * dialog.
 */
#include "frm_pass.h"
#include "language_check.h"
#include "operator_fixture.h"

#include <QLineEdit>
#include <QToolButton>

using namespace kelvork;
using namespace kelvork::operators;
using kelvork::operators::test::OperatorFixture;

namespace {

class FrmPass : public OperatorFixture {
protected:
    void SetUp() override
    {
        OperatorFixture::SetUp();
        id_ = addOperator("zhang", "old");
        CZY().loggedIn = true;
        CZY().Opid = id_;
        CZY().name = "zhang";
        CZY().password = "old";
        CZY().rights = kAllRights;
    }
    void enter(TFrmPass& dialog, const QString& oldPass, const QString& newPass, const QString& rePass)
    {
        dialog.OldPass->setText(oldPass);
        dialog.NewPass->setText(newPass);
        dialog.RePass->setText(rePass);
        dialog.S_OK->click();
    }
    QString storedPassword() { return unscramblePassword(findOperatorById(db(), id_)->pwd); }
    int id_ = 0;
};

} // namespace

TEST_F(FrmPass, WrongOldOrUnequalNewPasswordsChangeNothing)
{
    TFrmPass dialog(db());
    dialog.show();
    // The old password differs from the real one only in case ("OLD" against "old"), so the first
    // warning shows that the comparison is case-sensitive.
    enter(dialog, "OLD", "new", "new");
    // The old password is right, but the confirmation "New" differs in case from "new", which
    // gives the second warning; the dialog stays open after both.
    enter(dialog, "old", "new", "New");
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(texts(),
              (QStringList {"旧密码输入不正确，请重新输入！", "输入的新密码和确认密码不一致，请重新输入！"}));
    for (const auto& m : messages_)
        EXPECT_EQ(m.kind, ui::MessageKind::Warning);
    EXPECT_EQ(storedPassword(), "old");
    EXPECT_EQ(CZY().password, "old");
}

TEST_F(FrmPass, NewPasswordIsStoredScrambledAndBecomesTheRecords)
{
    TFrmPass dialog(db());
    dialog.show();
    enter(dialog, "old", "新密码9", "新密码9");
    EXPECT_EQ(texts(), QStringList {"管理员密码修改成功！"});
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(findOperatorById(db(), id_)->pwd, scramblePassword("新密码9"));
    EXPECT_EQ(storedPassword(), "新密码9");
    EXPECT_EQ(CZY().password, "新密码9");

    // The second dialog is given the password just stored as its old password, which shows that
    // the first change became the current one.
    TFrmPass again(db()); // an empty password is a password too
    again.show();
    enter(again, "新密码9", "", "");
    // An empty new password is stored as an empty string, since the empty string scrambles to the
    // empty string.
    EXPECT_EQ(findOperatorById(db(), id_)->pwd, "");
}

TEST_F(FrmPass, LanguageFilesHoldEveryTextOfTheDialog)
{
    TFrmPass dialog(db());
    EXPECT_EQ(languages::missingScreenKeys(&dialog, "FrmPass"), QStringList());
}
