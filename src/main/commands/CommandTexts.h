// The catalogue texts of the command table and of the registry of command-owning windows.
#pragma once

#include "foundation/ResourceStrings.h"

namespace commands
{

inline const foundation::ResourceString rsCmdCategoryListInOrder{
    "ulng.rscmdcategorylistinorder",
    "All;Active Panel;Left Panel;Right Panel;File Operations;Configuration;Network;Miscellaneous;Parallel Port;Print;"
    "Mark;Security;Clipboard;FTP;Navigation;Help;Window;Command Line;Tools;View;User;Tabs;Sorting;Log"};
inline const foundation::ResourceString rsCmdKindOfSort{"ulng.rscmdkindofsort", "Legacy sorted;A-Z sorted"};
inline const foundation::ResourceString rsSimpleWordAll{"ulng.rssimplewordall", "All"};
inline const foundation::ResourceString rsMsgCommandNotFound{"ulng.rsmsgcommandnotfound", "Command not found! (%s)"};

inline const foundation::ResourceString rsHotkeyCategoryMain{"ulng.rshotkeycategorymain", "Main"};
inline const foundation::ResourceString rsHotkeyCategoryViewer{"ulng.rshotkeycategoryviewer", "Viewer"};
inline const foundation::ResourceString rsHotkeyCategoryEditor{"ulng.rshotkeycategoryeditor", "Editor"};
inline const foundation::ResourceString rsHotkeyCategoryFindFiles{"ulng.rshotkeycategoryfindfiles", "Find files"};
inline const foundation::ResourceString rsHotkeyCategoryDiffer{"ulng.rshotkeycategorydiffer", "Differ"};
inline const foundation::ResourceString rsHotkeyCategoryCopyMoveDialog{"ulng.rshotkeycategorycopymovedialog",
                                                                       "Copy/Move Dialog"};
inline const foundation::ResourceString rsHotkeyCategorySyncDirs{"ulng.rshotkeycategorysyncdirs",
                                                                 "Synchronize Directories"};
inline const foundation::ResourceString rsHotkeyCategoryEditCommentDialog{"ulng.rshotkeycategoryeditcommentdialog",
                                                                          "Edit Comment Dialog"};
inline const foundation::ResourceString rsHotkeyCategoryMultiRename{"ulng.rshotkeycategorymultirename",
                                                                    "Multi-Rename Tool"};
// The window framework's own text.
inline const foundation::ResourceString rsMtConfirmation{"lclstrconsts.rsmtconfirmation", "Confirmation"};

} // namespace commands
