// The numbers of the Win32 window's dialogs and controls, shared by the resource script, the
// views and the test driver, which finds a control by the name the Qt window gives it.
#pragma once

// Dialog templates and the icon.
#define IDI_PROGRAM 1
#define IDI_CONVERT 2
#define IDI_EXIT 3
#define IDD_QLMTFORM 100
#define IDD_FILE_DLG 101
#define IDD_BROWSE_FOLDER 102
#define IDD_FIELDS 103
#define IDD_ABOUT 104
#define IDD_PROMPT 105

// QLMTForm.
#define ID_LABEL2 1001
#define ID_TXTINSTRUCTIONS 1002
#define ID_FRMXDF 1003
#define ID_TXTXDFFILENAME 1004
#define ID_CMDXDFSELECT 1005
#define ID_LABEL3 1006
#define ID_LABDBNAME 1007
#define ID_LABEL4 1008
#define ID_LABCREATORID 1009
#define ID_LABEL5 1010
#define ID_LABTYPE 1011
#define ID_LABEL6 1012
#define ID_LABNUMFIELDS 1013
#define ID_CMDVIEWFIELDS 1014
#define ID_FRMCONVERT 1015
#define ID_OPTIMPORT 1016
#define ID_CHKCSV 1017
#define ID_CHKUTF8 1018
#define ID_OPTEXP 1019
#define ID_LBLSOURCE 1020
#define ID_TXTINPUTFILENAME 1021
#define ID_CMDINPUTSELECT 1022
#define ID_LBLDEST 1023
#define ID_TXTDESTFILENAME 1024
#define ID_CMDDESTSELECT 1025
#define ID_LABEL1 1026
#define ID_TXTSTATUS 1027
#define ID_CMDHELP 1028
#define ID_CMDABOUT 1029
#define ID_COMCONVERT 1030
#define ID_CMDEND 1031
#define ID_PICTURE1 1032

// The pickers, the field list, the About box and the prompt.
#define ID_DRIVE1 1101
#define ID_DIR1 1102
#define ID_LBLPROMPT 1103
#define ID_FILE1 1104
#define ID_CMDOK 1105
#define ID_CMDCANCEL 1106
#define ID_TXTPATH 1107
#define ID_DIRFOLDERS 1108
#define ID_DLBDRIVES 1109
#define ID_CMDCREATE 1110
#define ID_LSTFIELDS 1111
#define ID_IMAGE1 1112
#define ID_LBLVERSION 1113
#define ID_PROMPTTEXT 1114
#define ID_PROMPTVALUE 1115
