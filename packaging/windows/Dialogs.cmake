# The installer's own dialogs, which wixl cannot author: one before an install that says what
# goes where; one at the end that says it is done (or, after an uninstall, that it is gone); and
# the one Windows Installer shows by its name when the program's files are in use, which asks to
# close it. Silent installs (/qn) show none, basic ones (/qb) Windows' own. The tables are made empty from .idt
# files and filled by SQL, which writes the Russian texts in the database's code page.
set(dialog_tables)
# lookalike_dialog_table(NAME "COLUMNS" "TYPES" "KEYS"): an empty table, tab-separated columns.
function(lookalike_dialog_table name columns types keys)
  set(file ${CMAKE_CURRENT_BINARY_DIR}/${name}.idt)
  file(WRITE ${file} "${columns}\r\n${types}\r\n${name}\t${keys}\r\n")
  set(dialog_tables ${dialog_tables} -i ${file} PARENT_SCOPE)
endfunction()

lookalike_dialog_table(TextStyle "TextStyle\tFaceName\tSize\tColor\tStyleBits"
  "s72\ts32\ti2\tI4\tI2" "TextStyle")
lookalike_dialog_table(Dialog
  "Dialog\tHCentering\tVCentering\tWidth\tHeight\tAttributes\tTitle\tControl_First\tControl_Default\tControl_Cancel"
  "s72\ti2\ti2\ti2\ti2\tI4\tL128\ts50\tS50\tS50" "Dialog")
lookalike_dialog_table(Control
  "Dialog_\tControl\tType\tX\tY\tWidth\tHeight\tAttributes\tProperty\tText\tControl_Next\tHelp"
  "s72\ts50\ts20\ti2\ti2\ti2\ti2\tI4\tS72\tL0\tS50\tL50" "Dialog_\tControl")
lookalike_dialog_table(ControlEvent
  "Dialog_\tControl_\tEvent\tArgument\tCondition\tOrdering" "s72\ts50\ts50\ts255\tS255\tI2"
  "Dialog_\tControl_\tEvent\tArgument\tCondition")
lookalike_dialog_table(ListBox "Property\tOrder\tValue\tText" "s72\ti2\ts64\tL64"
  "Property\tOrder")
lookalike_dialog_table(ControlCondition "Dialog_\tControl_\tAction\tCondition"
  "s72\ts50\ts50\ts255" "Dialog_\tControl_\tAction\tCondition")

# Visible and modal dialogs; visible and enabled controls.
set(shown_dialog 3)
set(shown_control 3)
set(title "[ProductName] [ProductVersion]")
set(dialog_queries
  "INSERT INTO `TextStyle` (`TextStyle`, `FaceName`, `Size`, `StyleBits`) VALUES ('Default', 'Tahoma', 8, 0)"
  "INSERT INTO `Property` (`Property`, `Value`) VALUES ('DefaultUIFont', 'Default')"

  "INSERT INTO `Dialog` (`Dialog`, `HCentering`, `VCentering`, `Width`, `Height`, `Attributes`, `Title`, `Control_First`, `Control_Default`, `Control_Cancel`) VALUES ('WelcomeDlg', 50, 50, 300, 100, ${shown_dialog}, '${title}', 'Install', 'Install', 'Cancel')"
  "INSERT INTO `Control` (`Dialog_`, `Control`, `Type`, `X`, `Y`, `Width`, `Height`, `Attributes`, `Text`) VALUES ('WelcomeDlg', 'Intro', 'Text', 15, 12, 270, 50, ${shown_control}, 'Программа «[ProductName]» [ProductVersion] будет установлена для вас одного, без прав администратора, в папку [INSTALLDIR]. Она появится в меню «Пуск», а в новой консоли будет отвечать на команду lookalike.')"
  "INSERT INTO `Control` (`Dialog_`, `Control`, `Type`, `X`, `Y`, `Width`, `Height`, `Attributes`, `Text`, `Control_Next`) VALUES ('WelcomeDlg', 'Install', 'PushButton', 140, 72, 70, 18, ${shown_control}, 'Установить', 'Cancel')"
  "INSERT INTO `Control` (`Dialog_`, `Control`, `Type`, `X`, `Y`, `Width`, `Height`, `Attributes`, `Text`, `Control_Next`) VALUES ('WelcomeDlg', 'Cancel', 'PushButton', 215, 72, 70, 18, ${shown_control}, 'Отмена', 'Install')"
  "INSERT INTO `ControlEvent` (`Dialog_`, `Control_`, `Event`, `Argument`, `Condition`, `Ordering`) VALUES ('WelcomeDlg', 'Install', 'EndDialog', 'Return', '1', 1)"
  "INSERT INTO `ControlEvent` (`Dialog_`, `Control_`, `Event`, `Argument`, `Condition`, `Ordering`) VALUES ('WelcomeDlg', 'Cancel', 'EndDialog', 'Exit', '1', 1)"

  "INSERT INTO `Dialog` (`Dialog`, `HCentering`, `VCentering`, `Width`, `Height`, `Attributes`, `Title`, `Control_First`, `Control_Default`, `Control_Cancel`) VALUES ('ExitDlg', 50, 50, 300, 80, ${shown_dialog}, '${title}', 'Done', 'Done', 'Done')"
  "INSERT INTO `Control` (`Dialog_`, `Control`, `Type`, `X`, `Y`, `Width`, `Height`, `Attributes`, `Text`) VALUES ('ExitDlg', 'Installed', 'Text', 15, 12, 270, 30, ${shown_control}, 'Готово: «[ProductName]» установлена. Её можно открыть из меню «Пуск», а в новой консоли — командой lookalike.')"
  "INSERT INTO `Control` (`Dialog_`, `Control`, `Type`, `X`, `Y`, `Width`, `Height`, `Attributes`, `Text`) VALUES ('ExitDlg', 'Removed', 'Text', 15, 12, 270, 30, ${shown_control}, 'Готово: «[ProductName]» удалена.')"
  "INSERT INTO `Control` (`Dialog_`, `Control`, `Type`, `X`, `Y`, `Width`, `Height`, `Attributes`, `Text`, `Control_Next`) VALUES ('ExitDlg', 'Done', 'PushButton', 215, 52, 70, 18, ${shown_control}, 'Закрыть', 'Done')"
  "INSERT INTO `ControlEvent` (`Dialog_`, `Control_`, `Event`, `Argument`, `Condition`, `Ordering`) VALUES ('ExitDlg', 'Done', 'EndDialog', 'Return', '1', 1)"
  "INSERT INTO `ControlCondition` (`Dialog_`, `Control_`, `Action`, `Condition`) VALUES ('ExitDlg', 'Installed', 'Hide', 'REMOVE~=\"ALL\"')"
  "INSERT INTO `ControlCondition` (`Dialog_`, `Control_`, `Action`, `Condition`) VALUES ('ExitDlg', 'Removed', 'Hide', 'NOT REMOVE~=\"ALL\"')"

  "INSERT INTO `Dialog` (`Dialog`, `HCentering`, `VCentering`, `Width`, `Height`, `Attributes`, `Title`, `Control_First`, `Control_Default`, `Control_Cancel`) VALUES ('FilesInUse', 50, 50, 300, 160, ${shown_dialog}, '${title}', 'Retry', 'Retry', 'Exit')"
  "INSERT INTO `Control` (`Dialog_`, `Control`, `Type`, `X`, `Y`, `Width`, `Height`, `Attributes`, `Text`) VALUES ('FilesInUse', 'Why', 'Text', 15, 12, 270, 30, ${shown_control}, 'Программа «[ProductName]» открыта. Закройте её окна, перечисленные ниже, и нажмите «Повторить».')"
  "INSERT INTO `Control` (`Dialog_`, `Control`, `Type`, `X`, `Y`, `Width`, `Height`, `Attributes`, `Property`, `Control_Next`) VALUES ('FilesInUse', 'List', 'ListBox', 15, 45, 270, 60, 7, 'FileInUseProcess', 'Retry')"
  "INSERT INTO `Control` (`Dialog_`, `Control`, `Type`, `X`, `Y`, `Width`, `Height`, `Attributes`, `Text`, `Control_Next`) VALUES ('FilesInUse', 'Retry', 'PushButton', 65, 125, 70, 18, ${shown_control}, 'Повторить', 'Ignore')"
  "INSERT INTO `Control` (`Dialog_`, `Control`, `Type`, `X`, `Y`, `Width`, `Height`, `Attributes`, `Text`, `Control_Next`) VALUES ('FilesInUse', 'Ignore', 'PushButton', 140, 125, 70, 18, ${shown_control}, 'Пропустить', 'Exit')"
  "INSERT INTO `Control` (`Dialog_`, `Control`, `Type`, `X`, `Y`, `Width`, `Height`, `Attributes`, `Text`, `Control_Next`) VALUES ('FilesInUse', 'Exit', 'PushButton', 215, 125, 70, 18, ${shown_control}, 'Отмена', 'List')"
  "INSERT INTO `ControlEvent` (`Dialog_`, `Control_`, `Event`, `Argument`, `Condition`, `Ordering`) VALUES ('FilesInUse', 'Retry', 'EndDialog', 'Retry', '1', 1)"
  "INSERT INTO `ControlEvent` (`Dialog_`, `Control_`, `Event`, `Argument`, `Condition`, `Ordering`) VALUES ('FilesInUse', 'Ignore', 'EndDialog', 'Ignore', '1', 1)"
  "INSERT INTO `ControlEvent` (`Dialog_`, `Control_`, `Event`, `Argument`, `Condition`, `Ordering`) VALUES ('FilesInUse', 'Exit', 'EndDialog', 'Exit', '1', 1)"

  "INSERT INTO `InstallUISequence` (`Action`, `Condition`, `Sequence`) VALUES ('WelcomeDlg', 'NOT Installed', 1250)"
  "INSERT INTO `InstallUISequence` (`Action`, `Sequence`) VALUES ('ExitDlg', -1)")
list(TRANSFORM dialog_queries PREPEND "-q;")
