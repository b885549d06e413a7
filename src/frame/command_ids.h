#pragma once
// Ids of the frame's edit, format and view commands, of its formatting boxes
// and of the character maps, shared by the files of the frame that handle
// them and by their tests.

namespace lark::cmd {

// Edit and File.
inline constexpr int ID_SHOW_ENGINE_WINDOWS = 32863; // Ctrl+Alt+T, no menu
inline constexpr int ID_HIDE_ENGINE_WINDOWS = 32865; // Ctrl+Alt+R, no menu
inline constexpr int ID_EDIT_UNDO = 57643;
inline constexpr int ID_EDIT_REDO = 57644;
inline constexpr int ID_EDIT_CUT = 57635;
inline constexpr int ID_EDIT_COPY = 57634;
inline constexpr int ID_EDIT_PASTE = 57637;
inline constexpr int ID_EDIT_CLEAR = 32800;
inline constexpr int ID_FILE_PAGE_SETUP = 32814;
inline constexpr int ID_APP_EXIT = 57665;

// Format.
inline constexpr int ID_ALIGN_LEFT = 32779;
inline constexpr int ID_ALIGN_RIGHT = 32780;
inline constexpr int ID_ALIGN_CENTER = 32781;
inline constexpr int ID_ALIGN_JUSTIFY = 32782;
inline constexpr int ID_FORMAT_BOLD = 1093;
inline constexpr int ID_FORMAT_ITALIC = 32772;
inline constexpr int ID_FORMAT_UNDERLINE = 32773;
inline constexpr int ID_FORMAT_FONT = 32777;
inline constexpr int ID_FORMAT_COLOR = 32783;

// View.
inline constexpr int ID_VIEW_SWITCH = 32809;
inline constexpr int ID_ZOOM_25 = 32860;
inline constexpr int ID_ZOOM_50 = 32839;
inline constexpr int ID_ZOOM_75 = 32846;
inline constexpr int ID_ZOOM_100 = 32840;
inline constexpr int ID_ZOOM_125 = 32845;
inline constexpr int ID_ZOOM_150 = 32841;
inline constexpr int ID_ZOOM_200 = 32842;
inline constexpr int ID_ZOOM_300 = 32859;
inline constexpr int ID_ZOOM_PAGE_MENU = 32838;
inline constexpr int ID_ZOOM_PAGE = 109;
inline constexpr int ID_VIEW_CONTROL_CHARS = 32768;
inline constexpr int ID_FORMAT_TRANSFER = 32853;
inline constexpr int ID_RULER_SOURCE = 32792;
inline constexpr int ID_RULER_TARGET = 32793;
inline constexpr int ID_VIEW_TOOLBAR = 59392;
inline constexpr int ID_VIEW_FORMATBAR = 32791;
inline constexpr int ID_VIEW_CHARMAPBAR = 61324;
inline constexpr int ID_VIEW_SPLIT_NEXT = 34006;
inline constexpr int ID_VIEW_SPLIT_STACKED = 34010;
inline constexpr int ID_VIEW_SPLIT_SIDE = 34011;
inline constexpr int ID_VIEW_STANDARD_LAYOUT = 34031;
// The zoom commands in step order 0 to 7.
inline constexpr int kZoomCommands[8] = {ID_ZOOM_25,  ID_ZOOM_50,  ID_ZOOM_75,  ID_ZOOM_100,
                                         ID_ZOOM_125, ID_ZOOM_150, ID_ZOOM_200, ID_ZOOM_300};

// Commands whose states the frame keeps and whose handlers other parts own.
inline constexpr int ID_MESSAGES = 32817;
inline constexpr int ID_STATISTICS = 33015;
inline constexpr int ID_TRANS_OPTIONS = 32801;
inline constexpr int ID_TRANS_FILES = 32797;
inline constexpr int ID_SCENARIO_MANAGER = 32854;
inline constexpr int ID_IDIOMS = 32861;
inline constexpr int ID_DICT_SETTINGS = 32798;
inline constexpr int ID_LOOKUP_WORD = 32799;
// "More information..." of the acquirekit, Pickwise and Lexwell menus.
inline constexpr int ID_MORE_INFO_ACQUIREKIT = 34105;
inline constexpr int ID_MORE_INFO_PICKWISE = 34107;
inline constexpr int ID_MORE_INFO_LEXWELL = 34108;

// Formatting boxes of the command bars and their classic counterparts.
inline constexpr int ID_FONTNAME_BOX = 33048;
inline constexpr int ID_FONTSIZE_BOX = 33049;
inline constexpr int ID_COLOR_POPUP = 33050;
inline constexpr int ID_MORE_COLORS = 33051;
inline constexpr int ID_ZOOM_BOX = 33059;
inline constexpr int ID_TRANSDIR_BOX = 33019;
inline constexpr int kFormatBarId = 219;
// The other toolbars: the main bar, the standard bar and the character map.
inline constexpr int kMainBarId = 206;
inline constexpr int kStandardBarId = 227;
inline constexpr int kCharMapBarId = 212;
inline constexpr int ID_CLASSIC_FONTNAME = 101;
inline constexpr int ID_CLASSIC_FONTSIZE = 102;
inline constexpr int ID_CLASSIC_COLOR = 105;
inline constexpr int ID_CLASSIC_ZOOM = 106;

// Character maps.
inline constexpr int ID_CHARMAP_FIRST = 33021;
inline constexpr int ID_CHARMAP_LAST = 33046;
inline constexpr int ID_CLASSIC_CHARMAP_FIRST = 61328;
inline constexpr int ID_CLASSIC_CHARMAP_LAST = 61371;

// Menus: the main menu (with the XML dictionary entries when their library
// is there) and the XML dictionary pop-up.
inline constexpr int IDR_MAINFRAME = 2;
inline constexpr int IDR_MAINFRAME_XML = 183;
inline constexpr int IDR_XML_DICTIONARY = 182;

// Docking panes: each pane's id is also the command that shows it.
inline constexpr int ID_PANE_ASSISTANT = 257;
inline constexpr int ID_PANE_UNKNOWN_WORDS = 259;
inline constexpr int ID_PANE_SENTENCE = 260;
inline constexpr int ID_PANE_STATISTICS = 261;
// The second image of the panes' icon strip, which belongs to no pane.
inline constexpr int ID_PANE_SPARE_IMAGE = 123435;

} // namespace lark::cmd
