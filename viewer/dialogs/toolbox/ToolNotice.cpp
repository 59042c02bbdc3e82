#include "dialogs/toolbox/ToolNotice.h"

#include "dialogs/PasswordChecks.h"
#include "app/ViewerApp.h"

void ShowToolNotice(const ViewerApp& app, const ToolNotice& notice, const std::u16string& driveRoot)
{
    app.DoMessageBox(NameDrive(app.LoadLangString(notice.message), driveRoot.empty() ? u' ' : driveRoot[0]),
                     notice.icon);
}
