// The language files hold every key the main window, the about box and the connection dialog ask
// for, so the English and Traditional Chinese interfaces show no built-in Chinese text.
#include "data_module.h"
#include "frm_about.h"
#include "frm_datalink.h"
#include "frmmain.h"
#include "language_check.h"
#include "message_box.h"
#include "sys_config.h"
#include "texts.h"
#include "apply_texts.h"
#include "ini_file.h"
#include "language_files.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kelvork;

TEST(ScreenTexts, LanguageFilesHoldTheShellScreensKeys)
{
    QTemporaryDir home;
    config::setProgramFolder(home.path() + u'/');
    ui::ScopedMessageBoxHook hook([](ui::MessageKind, const QString&, const QString&) { return true; });
    TDM dm;
    {
        shell::Frmmain w(dm);
        ASSERT_TRUE(w.FormCreate());
        EXPECT_EQ(languages::missingScreenKeys(&w, "Frmmain").join("\n").toStdString(), "");
    }
    dm.close();
    shell::TFrmAbout about;
    EXPECT_EQ(languages::missingScreenKeys(&about, "FrmAbout").join("\n").toStdString(), "");
    shell::TFrmDataLink link(config::defaultConnectionString(home.path() + u'/'));
    EXPECT_EQ(languages::missingScreenKeys(&link, "FrmDataLink").join("\n").toStdString(), "");
}

// A program folder given with --home holds no language files: the window takes the chosen
// language's texts from the installation's folder, not the built-in Chinese ones.
TEST(ScreenTexts, AProgramFolderWithoutLanguageFilesShowsTheInstalledLanguage)
{
    QTemporaryDir home;
    {
        QFile f(config::configFilePath(home.path() + u'/'));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[SYSCONTROL]\r\nLanguage=2\r\n");
    }
    config::setProgramFolder(home.path() + u'/');
    texts::setSharedLanguageFolders({languages::sourceFolder()}); // stands in for share/kelvork/languages
    ui::ScopedMessageBoxHook hook([](ui::MessageKind, const QString&, const QString&) { return true; });
    const IniFile english(QDir(languages::sourceFolder()).filePath("Kelvork.en"));
    const QString exitCaption = english.value("Frmmain", "X1.Caption");
    ASSERT_FALSE(exitCaption.isEmpty());
    TDM dm;
    {
        shell::Frmmain w(dm);
        ASSERT_TRUE(w.FormCreate());
        w.show(); // the window takes its texts when shown
        EXPECT_EQ(w.findChild<QAction*>("X1")->text(), exitCaption);
    }
    dm.close();
    texts::setSharedLanguageFolders({});
    texts::configure(home.path(), 1);
}

// In every language each menu, and the menu bar, gives each access key (the letter after '&') to
// one item only: with two, Alt and the letter would only move between them.
TEST(ScreenTexts, EveryMenuGivesEachAccessKeyToOneItem)
{
    QTemporaryDir home;
    config::setProgramFolder(home.path() + u'/');
    ui::ScopedMessageBoxHook hook([](ui::MessageKind, const QString&, const QString&) { return true; });
    const auto accessKey = [](const QString& caption) -> QChar {
        const qsizetype at = caption.indexOf(u'&');
        return at >= 0 && at + 1 < caption.size() ? caption[at + 1].toLower() : QChar();
    };
    for (int language : {1, 2, 3}) {
        texts::configure(languages::sourceFolder(), language);
        TDM dm;
        shell::Frmmain w(dm);
        texts::applyToScreen(&w, "Frmmain");
        std::vector<std::pair<QString, QList<QAction*>>> menus{{"MainMenu1", w.menuBar()->actions()}};
        for (QMenu* menu : w.menuBar()->findChildren<QMenu*>(Qt::FindDirectChildrenOnly))
            menus.emplace_back(menu->objectName(), menu->actions());
        for (const auto& [menuName, actions] : menus) {
            QHash<QChar, QString> taken;
            for (QAction* a : actions) {
                const QChar key = accessKey(a->text());
                if (key.isNull())
                    continue;
                EXPECT_FALSE(taken.contains(key)) << "language " << language << ", menu " << menuName.toStdString()
                                                  << ": '" << a->text().toStdString() << "' and '"
                                                  << taken.value(key).toStdString() << "'";
                taken.insert(key, a->text());
            }
        }
        dm.close();
    }
    texts::configure(home.path(), 1);
}
