#pragma once

#include "FakePorts.h"
#include "TempFolder.h"
#include "editor/shell/ui/MainWindow.h"
#include "editor/shell/ui/SheetView.h"
#include "editor/shell/ui/WorkbookView.h"

#include <QAction>
#include <QMainWindow>
#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>

namespace bilvor {

// A command of the window, shown in a menu or not, by its caption.
inline QAction* Command(QMainWindow& window, const QString& caption) {
    const QList<QAction*> actions = window.findChildren<QAction*>();
    const auto found = std::find_if(actions.begin(), actions.end(), [&](QAction* action) {
        return QString(action->text()).remove(u'&') == caption;
    });
    return found == actions.end() ? nullptr : *found;
}

// The main window with a copy of the kind-1 example open, its editor folder the data of the sources
// unless another is given.
struct TExampleWindow {
    TScriptedPrompts Prompts;
    TRecordingShell Shell;
    TRecordingProgress Progress;
    TMemorySettingsStore Settings;
    TTempFolder Folder;
    std::unique_ptr<TMainWindow> Window;

    explicit TExampleWindow(const std::string& editorFolder = BILVOR_SOURCE_DIR "/data") {
        const std::string path = Folder.Path("przyklad1.spfg1");
        std::filesystem::copy_file(BILVOR_SOURCE_DIR "/data/examples/przyklad1.spfg1", path);
        Window = std::make_unique<TMainWindow>(Settings, std::vector<std::string>{"open", "1", path},
                                               editorFolder, TMainWindowPorts{&Prompts, &Shell, &Progress});
        Window->FirstActivation();
    }
    TWorkbook& Book() { return Window->Session().Workbook(); }
    TSheetView& Page() { return *Window->View()->Page(0); }
    void Select(int col, int row) { Page().setCurrentIndex(Page().model()->index(row, col)); }
    void Run(const QString& caption) {
        QAction* action = Command(*Window, caption);
        ASSERT_TRUE(action) << caption.toStdString();
        action->trigger();
    }
};

} // namespace bilvor
