#include "ToolNotice.h"

#include "PasswordChecks.h"
#include "ViewerApp.h"

void ShowToolNotice(const ViewerApp& app, const ToolNotice& notice, const std::u16string& driveRoot)
{
    app.DoMessageBox(NameDrive(app.LoadLangString(notice.message), driveRoot.empty() ? u' ' : driveRoot[0]),
                     notice.icon);
}
