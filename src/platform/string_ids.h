/*
 * Gives names to the numeric keys of the string tables, so that code can pass them to ResString,
 * ResPlural and the formatting helpers. A lookup turns the number into decimal text: 61226 is
 * searched as "61226@<edition>" and then as "61226". A number without a row still compiles and
 * yields an empty string; HasResString tells the two cases apart. The values rise from the first
 * line to the last, with gaps, which makes a repeated number easy to spot: the compiler accepts
 * two names with one value, and both would then show the same text.
 */
#pragma once
// Ids of the string tables (res/strings/*.tsv) that code looks up by number.
// The numbers are the tables' own and never change; a name says what the
// text is for. Texts are looked up with ResString and its relatives.

namespace lark {

// Start-up, scenarios and the main window.
inline constexpr int IDS_TEXTCTL_FILTERS_MISSING = 5;
// Table keys are compared whole, so "6" is not confused with longer numbers that begin with the
// same digit, such as 61207.
inline constexpr int IDS_TEXTCTL_MISSING = 6;
inline constexpr int IDS_UNKNOWN_WORDS_DIALOG_FAILED = 15;
inline constexpr int IDS_MESSAGES_DIALOG_FAILED = 28;
inline constexpr int IDS_TOOLBAR = 30;
inline constexpr int IDS_OPTIONS_INIT_FAILED = 38;
inline constexpr int IDS_SETTINGS_FILE_UNREADABLE = 39;
inline constexpr int IDS_TRANSLATION_STOPPED_RESTART = 41;
inline constexpr int IDS_ZOOM_PAGE = 110;
// A suffix can carry its own leading blank in the table: ParseTsv trims the id but leaves the text
// as it is. Code that joins the pieces should not assume that a blank is absent.
inline constexpr int IDS_TEMPLATE_SUFFIX = 111;
inline constexpr int IDS_SCENARIO_CURRENT = 213;
inline constexpr int IDS_PROJECT_SUFFIX = 312;

// Bars, status bar, text control and help.
inline constexpr int IDS_TOOLBAR_FAILED = 32806;
// The numbers of this group exceed 32767 and need the full int. Held in a signed 16-bit variable,
// 32808 would become -32728, and the lookup would search for the key "-32728".
inline constexpr int IDS_FORMAT_BAR_FAILED = 32808;
inline constexpr int IDS_STATUS_BAR_FAILED = 32812;
inline constexpr int IDS_TEXT_CONTROL_FAILED = 32813;
inline constexpr int IDS_FORMATTING_TOOLBAR = 33069;
inline constexpr int IDS_HELP_FILE = 34001;

// Frame, views, messages and the assistant.
inline constexpr int IDS_SENTENCE_TOO_LONG = 61207;
inline constexpr int IDS_FILE_ACCESS_ERROR = 61215;
inline constexpr int IDS_FRAME_TITLE = 61226;
inline constexpr int IDS_CAPTION = 61227;
inline constexpr int IDS_UNTITLED = 61228;
inline constexpr int IDS_SOURCE_TEXT_PREFIX = 61235;
inline constexpr int IDS_TARGET_TEXT_PREFIX = 61236;
inline constexpr int IDS_TOO_MANY_TABS = 61237;
inline constexpr int IDS_MEASUREMENT_RANGE = 61238;
inline constexpr int IDS_STRING_NOT_FOUND = 61243;
inline constexpr int IDS_SAVE_SOURCE_CHANGES = 61245;
inline constexpr int IDS_SAVE_TARGET_CHANGES = 61247;
inline constexpr int IDS_SELECTION_TOO_SHORT = 61249;
// Six unit rows run without a gap from 61250 to 61255, in the order inches, cm, points, picas, in,
// inch. Code that steps through them must stop there: 61256 has no name and 61257 is
// IDS_INVALID_UNIT.
inline constexpr int IDS_UNIT_INCHES = 61250;
inline constexpr int IDS_UNIT_CM = 61251;
inline constexpr int IDS_UNIT_POINTS = 61252;
inline constexpr int IDS_UNIT_PICAS = 61253;
inline constexpr int IDS_UNIT_IN = 61254;
inline constexpr int IDS_UNIT_INCH = 61255;
inline constexpr int IDS_INVALID_UNIT = 61257;
inline constexpr int IDS_TRANSLATING_SENTENCE = 61258;
inline constexpr int IDS_TRANSLATING = 61261;
// The IDS_MSG_ names do not form one range. They cover 61262 to 61266, then 61277, 61280, 61281,
// 61298 and 61387, with others such as IDS_READY between them, so a comparison of numbers cannot
// tell whether an id is one of them.
inline constexpr int IDS_MSG_TRANSLATION_ERROR = 61262;
inline constexpr int IDS_MSG_TIMEOUT = 61263;
inline constexpr int IDS_MSG_FROM_ARCHIVE = 61264;
inline constexpr int IDS_MSG_STOPPED = 61265;
inline constexpr int IDS_MSG_TOO_LONG = 61266;
inline constexpr int IDS_READY = 61267;
inline constexpr int IDS_SPELLCHECK_DONE = 61270;
// The IDS_ARCHIVING_ names fill 61271 to 61276; the numbers on either side, 61270 and 61277,
// belong to other groups.
inline constexpr int IDS_ARCHIVING_STOPPED = 61271;
inline constexpr int IDS_ARCHIVING_EXISTS = 61272;
inline constexpr int IDS_ARCHIVING_NOT_DONE = 61273;
inline constexpr int IDS_ARCHIVING_DONE = 61274;
inline constexpr int IDS_ARCHIVING_REPLACED = 61275;
inline constexpr int IDS_ARCHIVING_ERROR = 61276;
inline constexpr int IDS_MSG_NOT_IN_DICTIONARY = 61277;
// Here the positive text comes first and the negative one follows at once. The checked pair is the
// other way round and far apart: IDS_WORD_NOT_CHECKED is 61299 and IDS_WORD_CHECKED is 61479.
// Choose by name, not by adding 0 or 1.
inline constexpr int IDS_WORD_PROCESSED = 61278;
inline constexpr int IDS_WORD_NOT_PROCESSED = 61279;
inline constexpr int IDS_MSG_SERIOUS_ERROR = 61280;
inline constexpr int IDS_MSG_VERY_SERIOUS_ERROR = 61281;
inline constexpr int IDS_DICTIONARY_INIT_FAILED = 61288;
inline constexpr int IDS_TRANSLATOR_INIT_FAILED = 61289;
// The three language names are neither adjacent nor in the order of ResLanguage: French is 61293,
// English 61318 and German 61319. An index added to a base number would miss them, so each
// language needs its own case.
inline constexpr int IDS_LANGUAGE_FRENCH = 61293;
inline constexpr int IDS_NO_USER_DICTIONARIES = 61297;
inline constexpr int IDS_MSG_COMPOUNDS = 61298;
inline constexpr int IDS_WORD_NOT_CHECKED = 61299;
inline constexpr int IDS_READING = 61312;
inline constexpr int IDS_IDIOMS_NOT_OPENED = 61314;
inline constexpr int IDS_LANGUAGE_ENGLISH = 61318;
inline constexpr int IDS_LANGUAGE_GERMAN = 61319;
inline constexpr int IDS_CHARMAP_BAR_FAILED = 61372;
inline constexpr int IDS_UNKNOWN_WORD_MODIFIED = 61385;
// Three rows have names ending in NOT_FOR_DIRECTION: this one, IDS_MSG_NOT_FOR_DIRECTION (61387)
// and IDS_STAT_NOT_FOR_DIRECTION (64067). Each is looked up by itself, so a new wording in one
// does not reach the others.
inline constexpr int IDS_STATUS_NOT_FOR_DIRECTION = 61386;
inline constexpr int IDS_MSG_NOT_FOR_DIRECTION = 61387;
inline constexpr int IDS_PUNCTUATION_ANALYSIS = 61388;
inline constexpr int IDS_ADVICE_NO_SENTENCE_MARKS = 61389;
inline constexpr int IDS_ADVICE_BREAKS_IN_SENTENCES = 61390;
inline constexpr int IDS_CANCEL_TRANSLATION = 61392;
inline constexpr int IDS_STATISTICS_DIALOG_FAILED = 61394;
inline constexpr int IDS_MENU_BAR_TITLE = 61395;
// Easily mixed up with IDS_TOOLBAR (30), IDS_TOOLBAR_FAILED (32806) and IDS_FORMATTING_TOOLBAR
// (33069), which are rows of their own.
inline constexpr int IDS_TOOLBAR_TITLE = 61396;
inline constexpr int IDS_CHARMAP_BAR_TITLE = 61397;
inline constexpr int IDS_IDIOM_PREFIX = 61399;
inline constexpr int IDS_NO_IDIOMS_FOUND = 61403;
inline constexpr int IDS_AFTER_RESTART = 61407;
// The IDS_ASSI_ names spread from 61409 to 61470 and share that range with others, such as the
// pane titles from 61425 to 61428. The prefix groups them, the numbers do not.
inline constexpr int IDS_ASSI_LOADING = 61409;
inline constexpr int IDS_ASSI_HEADER_HIDE = 61410;
inline constexpr int IDS_ASSI_DICTS_ACTIVE = 61411;
inline constexpr int IDS_ASSI_DICTS_INACTIVE = 61412;
inline constexpr int IDS_ASSI_ARCHIVE_ACTIVE = 61413;
inline constexpr int IDS_ASSI_ARCHIVE_ADDITIONAL = 61414;
inline constexpr int IDS_ASSI_ON = 61415;
inline constexpr int IDS_ASSI_OFF = 61416;
inline constexpr int IDS_ASSI_LIST_SEPARATOR = 61417;
inline constexpr int IDS_ASSI_STATUS_LINE = 61418;
inline constexpr int IDS_ASSI_DOMAIN_RECOGNIZED = 61419;
inline constexpr int IDS_SETTINGS_SAVED = 61423;
inline constexpr int IDS_ASSI_SPELLCHECK_RUNNING = 61424;
inline constexpr int IDS_PANE_TITLE_ASSISTANT = 61425;
inline constexpr int IDS_PANE_TITLE_UNKNOWN_WORDS = 61426;
inline constexpr int IDS_PANE_TITLE_SENTENCE = 61427;
inline constexpr int IDS_PANE_TITLE_TRANSLATION = 61428;
inline constexpr int IDS_GUI_LANGUAGE_AFTER_RESTART = 61429;
inline constexpr int IDS_ASSI_SPELLCHECK_CANCELLED = 61448;
// A singular and a plural row, the shape that ResPlural takes. ResPlural(61451, 61452, 0,
// language) picks 61452 in German and English but 61451 in French, so a caller choosing the row
// itself would have to repeat that rule.
inline constexpr int IDS_ASSI_HYPHEN_REPLACED = 61451;
inline constexpr int IDS_ASSI_HYPHENS_REPLACED = 61452;
inline constexpr int IDS_ASSI_CHECK_SUBJECTS = 61453;
// The counterpart of IDS_ASSI_HEADER_HIDE, which lies 45 numbers earlier at 61410. The hide and
// show rows for the settings are neighbours, 61457 and 61458.
inline constexpr int IDS_ASSI_HEADER_SHOW = 61455;
inline constexpr int IDS_ASSI_UNKNOWN_WORDS = 61456;
inline constexpr int IDS_ASSI_SETTINGS_HIDE = 61457;
inline constexpr int IDS_ASSI_SETTINGS_SHOW = 61458;
inline constexpr int IDS_ASSI_SHOW_BELOW = 61459;
inline constexpr int IDS_ASSI_SHOW_ABOVE = 61460;
// A different row from IDS_ASSI_SPELLCHECK_RUNNING (61424); the names differ only in the ASSI
// part.
inline constexpr int IDS_SPELLCHECK_RUNNING = 61461;
inline constexpr int IDS_ASSI_MORE_SPECIFIC_SUBJECT = 61462;
inline constexpr int IDS_SENTENCE_NUMBER = 61463;
inline constexpr int IDS_APPLY_IDENTIFIED_SUBJECTS = 61465;
// The off text is not the next number: 61467 restores the previous subjects and off is 61468. The
// automatic subjects below are adjacent but reversed, with off at 61469 and on at 61470, so adding
// a flag to a base number fits only that pair.
inline constexpr int IDS_SUBJECT_IDENTIFICATION_ON = 61466;
inline constexpr int IDS_RESTORE_PREVIOUS_SUBJECTS = 61467;
inline constexpr int IDS_SUBJECT_IDENTIFICATION_OFF = 61468;
inline constexpr int IDS_ASSI_AUTO_SUBJECTS_OFF = 61469;
inline constexpr int IDS_ASSI_AUTO_SUBJECTS_ON = 61470;
inline constexpr int IDS_PAGE_WORD = 61477;
inline constexpr int IDS_PAGE_OF_WORD = 61478;
inline constexpr int IDS_WORD_CHECKED = 61479;

// Web look-ups.
inline constexpr int IDS_NOT_A_WEB_ADDRESS = 61600;
inline constexpr int IDS_NO_WEB_BROWSER = 61601;

// Translation options.
inline constexpr int IDS_OPTIONS_TITLE = 63900;
inline constexpr int IDS_OPTIONS_SUBJECT_AREAS = 63901;
inline constexpr int IDS_OPTIONS_AUTO_SUBJECTS = 63902;
inline constexpr int IDS_OPTIONS_SOURCE = 63903;
inline constexpr int IDS_OPTIONS_LINE_BREAK = 63904;
inline constexpr int IDS_OPTIONS_TARGET = 63905;
inline constexpr int IDS_OPTIONS_OFF = 63906;
// The options continue here after a gap: 63907 to 63911 have no name.
inline constexpr int IDS_OPTIONS_WORD_ALTERNATIVES = 63912;
inline constexpr int IDS_OPTIONS_WORD_ALT_ONE_PLACE = 63913;
inline constexpr int IDS_OPTIONS_WORD_ALT_EVERYWHERE = 63914;
inline constexpr int IDS_OPTIONS_IDIOM_THRESHOLD = 63915;
// Search breadth has three rows: this one, its label (63917) and its summary, which stands apart
// at 63925.
inline constexpr int IDS_OPTIONS_SEARCH_BREADTH = 63916;
inline constexpr int IDS_OPTIONS_SEARCH_BREADTH_LABEL = 63917;
inline constexpr int IDS_OPTIONS_SPEECH = 63918;
inline constexpr int IDS_OPTIONS_SPEECH_OUT = 63919;
inline constexpr int IDS_OPTIONS_READ_SOURCE = 63920;
inline constexpr int IDS_OPTIONS_READ_TARGET = 63921;
inline constexpr int IDS_OPTIONS_ARCHIVE = 63922;
// IDS_ARCHIVE_NO_TRANSLATE (63978) and IDS_ARCHIVE_PROCEED (63979) end in the same words as this
// row and the next. They are separate texts, so a change of wording has to be made in both places.
inline constexpr int IDS_OPTIONS_ARCHIVE_NO_TRANSLATE = 63923;
inline constexpr int IDS_OPTIONS_ARCHIVE_PROCEED = 63924;
inline constexpr int IDS_OPTIONS_SEARCH_BREADTH_SUMMARY = 63925;

// Menus.
inline constexpr int IDS_XML_DICTIONARY_MENU = 63926;

// About box.
inline constexpr int IDS_ABOUT_TITLE = 63929;
inline constexpr int IDS_ABOUT_VERSION = 63930;
inline constexpr int IDS_ABOUT_COPYRIGHT = 63931;
inline constexpr int IDS_ABOUT_PROGRAM_FILE = 63932;

// Word-list export.
inline constexpr int IDS_WORDLIST_EXPORTED_ONE = 63933;
// Passed to ResPlural as manyId, with the row before as oneId. Every "%1" in the chosen text
// becomes the count, so either row may place the number where its sentence needs it.
inline constexpr int IDS_WORDLIST_EXPORTED_MANY = 63934;

// Dictionary settings.
inline constexpr int IDS_DICTSET_TITLE = 63940;
inline constexpr int IDS_DICTSET_MAIN_DICTIONARY = 63941;
inline constexpr int IDS_DICTSET_NOT_INSTALLED = 63942;
inline constexpr int IDS_DICTSET_ADDITIONAL_LABEL = 63943;
inline constexpr int IDS_DICTSET_ADD = 63944;
inline constexpr int IDS_DICTSET_REMOVE = 63945;
inline constexpr int IDS_DICTSET_ADDITIONAL_TITLE = 63946;
inline constexpr int IDS_DICTSET_UNREADABLE = 63947;

// Word lists.
inline constexpr int IDS_WORDLIST_DICTIONARY_NOT_OPENED = 63948;
// The word-list names lie in five blocks: 63933 to 63934, 63948 to 63950, 64003 to 64008, 64100 to
// 64102, and 64388 to 64389. Search by the prefix to find them all.
inline constexpr int IDS_WORDLIST_EXPORT_TITLE = 63949;
inline constexpr int IDS_WORDLIST_NOT_WRITTEN = 63950;

// XML dictionary exchange.
inline constexpr int IDS_XMLDICT_EXPORT_TITLE = 63951;
// Export comes first and import is one higher in three pairs: 63951 and 63952, 63953 and 63954,
// 63956 and 63957. IDS_XMLDICT_BROWSE sits between the second and the third, so the pairs are not
// evenly spaced.
inline constexpr int IDS_XMLDICT_IMPORT_TITLE = 63952;
inline constexpr int IDS_XMLDICT_EXPORT_LABEL = 63953;
inline constexpr int IDS_XMLDICT_IMPORT_LABEL = 63954;
inline constexpr int IDS_XMLDICT_BROWSE = 63955;
inline constexpr int IDS_XMLDICT_EXPORT = 63956;
inline constexpr int IDS_XMLDICT_IMPORT = 63957;
inline constexpr int IDS_XMLDICT_CHOOSE_FILE = 63958;
inline constexpr int IDS_XMLDICT_IMPORTED = 63959;
inline constexpr int IDS_XMLDICT_NOTHING_IMPORTED = 63960;

// Sentence archive dialogs.
inline constexpr int IDS_ARCHIVE_CAPTION = 63961;
// The numbers from 63961 to 64002 are taken without a gap, 42 in all, so a further archive text
// finds no room among them and needs a number elsewhere.
inline constexpr int IDS_ARCHIVE_BROWSE = 63962;
inline constexpr int IDS_ARCHIVE_FILE_FILTER = 63963;
inline constexpr int IDS_ARCHIVE_LOOKUP_TITLE = 63964;
inline constexpr int IDS_ARCHIVE_SEARCH = 63965;
inline constexpr int IDS_ARCHIVE_SCORE = 63966;
inline constexpr int IDS_ARCHIVE_SOURCE = 63967;
inline constexpr int IDS_ARCHIVE_TRANSLATION = 63968;
inline constexpr int IDS_ARCHIVE_NAME_COLUMN = 63969;
inline constexpr int IDS_ARCHIVE_TAKE = 63970;
inline constexpr int IDS_ARCHIVE_CLOSE = 63971;
inline constexpr int IDS_ARCHIVE_SETTINGS_TITLE = 63972;
inline constexpr int IDS_ARCHIVE_MAIN_ARCHIVE = 63973;
inline constexpr int IDS_ARCHIVE_ALSO_SEARCH = 63974;
inline constexpr int IDS_ARCHIVE_NEW_BUTTON = 63975;
inline constexpr int IDS_ARCHIVE_NEW_LABEL = 63976;
inline constexpr int IDS_ARCHIVE_TAKE_SCORE = 63977;
inline constexpr int IDS_ARCHIVE_NO_TRANSLATE = 63978;
inline constexpr int IDS_ARCHIVE_PROCEED = 63979;
inline constexpr int IDS_ARCHIVE_NAME_RULE = 63980;
inline constexpr int IDS_ARCHIVE_EXISTS = 63981;
inline constexpr int IDS_ARCHIVE_IMPORT_TITLE = 63982;
inline constexpr int IDS_ARCHIVE_EXPORT_TITLE = 63983;
inline constexpr int IDS_ARCHIVE_FILE_LABEL = 63984;
inline constexpr int IDS_ARCHIVE_LANGUAGES = 63985;
inline constexpr int IDS_ARCHIVE_NONE_OPEN = 63986;
inline constexpr int IDS_ARCHIVE_IMPORTED = 63987;
// Its singular is IDS_ARCHIVE_EXPORTED_ONE at 64070, not the number before, which is
// IDS_ARCHIVE_IMPORTED. The written and inverted counts are split in the same way, so both ids
// have to be named in a call to ResPlural.
inline constexpr int IDS_ARCHIVE_EXPORTED_MANY = 63988;
inline constexpr int IDS_ARCHIVE_MERGE_TITLE = 63989;
inline constexpr int IDS_ARCHIVE_MERGE_FILES = 63990;
inline constexpr int IDS_ARCHIVE_ADD_FILE = 63991;
inline constexpr int IDS_ARCHIVE_ADD = 63992;
inline constexpr int IDS_ARCHIVE_REMOVE = 63993;
inline constexpr int IDS_ARCHIVE_INTO_MAIN = 63994;
inline constexpr int IDS_ARCHIVE_INTO_FILE_OPTION = 63995;
inline constexpr int IDS_ARCHIVE_MERGED = 63996;
inline constexpr int IDS_ARCHIVE_WRITTEN_MANY = 63997;
inline constexpr int IDS_ARCHIVE_INVERT_TITLE = 63998;
inline constexpr int IDS_ARCHIVE_FROM_FILE = 63999;
inline constexpr int IDS_ARCHIVE_INTO_FILE = 64000;
inline constexpr int IDS_ARCHIVE_CHOOSE_OTHER_FILE = 64001;
inline constexpr int IDS_ARCHIVE_INVERTED_MANY = 64002;

// Word-list import and merge.
inline constexpr int IDS_WORDLIST_IMPORT_TITLE = 64003;
inline constexpr int IDS_WORDLIST_NOT_IMPORTED = 64004;
inline constexpr int IDS_WORDLIST_IMPORTED = 64005;
inline constexpr int IDS_WORDLIST_MERGE_TITLE = 64006;
inline constexpr int IDS_WORDLIST_NOT_MERGED = 64007;
inline constexpr int IDS_WORDLIST_MERGED = 64008;

// HTML file translation.
inline constexpr int IDS_HTML_TITLE = 64010;
inline constexpr int IDS_HTML_SELECT = 64011;
inline constexpr int IDS_HTML_CREATE = 64012;
inline constexpr int IDS_HTML_START_TRANSLATION = 64013;
// Separate from IDS_CANCEL_TRANSLATION (61392), which has a row of its own.
inline constexpr int IDS_HTML_CANCEL_TRANSLATION = 64014;
// Dialogs have their own rows even for common words: closing is 63971 for the archive and 64015
// here, and cancelling is 64023 for IDS_FASTTRANS_ and 64101 for word lists. One can be reworded
// without touching another.
inline constexpr int IDS_HTML_CLOSE = 64015;
inline constexpr int IDS_HTML_HELP = 64016;
inline constexpr int IDS_HTML_SOURCE_FILE = 64017;
inline constexpr int IDS_HTML_TARGET_FILE = 64018;

// Performance translation.
inline constexpr int IDS_FASTTRANS_TITLE = 64019;
inline constexpr int IDS_FASTTRANS_EXPLANATION = 64020;
inline constexpr int IDS_FASTTRANS_BACKGROUND = 64021;
inline constexpr int IDS_FASTTRANS_FAST = 64022;
inline constexpr int IDS_FASTTRANS_CANCEL = 64023;
inline constexpr int IDS_FASTTRANS_HELP = 64024;

// Dictionary suggestions.
inline constexpr int IDS_CANDIDATES_TITLE = 64025;
inline constexpr int IDS_CANDIDATES_SOURCE = 64026;
inline constexpr int IDS_CANDIDATES_TRANSLATION = 64027;
inline constexpr int IDS_CANDIDATES_PART_SPEECH = 64028;
inline constexpr int IDS_CANDIDATES_KIND = 64029;
inline constexpr int IDS_CANDIDATES_COUNT = 64030;
inline constexpr int IDS_CANDIDATES_ADD_CHECKED = 64031;
inline constexpr int IDS_CANDIDATES_PROGRESS = 64032;
// The rows from 64033 to 64035 are unknown, compound and word by word; 64036 already asks for a
// translation and is not a further member of the series.
inline constexpr int IDS_CANDIDATES_UNKNOWN = 64033;
inline constexpr int IDS_CANDIDATES_COMPOUND = 64034;
inline constexpr int IDS_CANDIDATES_WORD_BY_WORD = 64035;
inline constexpr int IDS_CANDIDATES_ENTER_TRANSLATION = 64036;
inline constexpr int IDS_CANDIDATES_DICTIONARY_NOT_OPENED = 64037;
inline constexpr int IDS_CANDIDATES_NOT_STORED = 64038;
inline constexpr int IDS_CANDIDATES_ADDED = 64039;
inline constexpr int IDS_CANDIDATES_NO_LEXICON = 64040;

// Dictionary of idioms.
inline constexpr int IDS_IDIOMS_TITLE = 64041;
inline constexpr int IDS_IDIOMS_SEARCH = 64042;
inline constexpr int IDS_IDIOMS_IDIOM = 64043;

// Long texts.
inline constexpr int IDS_FASTTRANS_NOT_TRANSLATED = 64044;
inline constexpr int IDS_HTML_NOT_TRANSLATED = 64045;
// The IDS_FASTTRANS_ names continue here, away from their block at 64019 to 64024, because 64025
// is already taken. IDS_HTML_NOT_TRANSLATED at 64045 lies between the two.
inline constexpr int IDS_FASTTRANS_STATUS = 64046;

// Statistics.
inline constexpr int IDS_STAT_HOURS = 64050;
inline constexpr int IDS_STAT_MINUTES = 64051;
inline constexpr int IDS_STAT_SECONDS = 64052;
// Not the same row as IDS_UNTITLED (61228).
inline constexpr int IDS_STAT_UNTITLED = 64053;
inline constexpr int IDS_STAT_DOCUMENT = 64054;
inline constexpr int IDS_STAT_PROCESSING_TIME = 64055;
inline constexpr int IDS_STAT_SOURCE_SENTENCES = 64056;
inline constexpr int IDS_STAT_SOURCE_WORDS = 64057;
inline constexpr int IDS_STAT_SOURCE_CHARS = 64058;
inline constexpr int IDS_STAT_TARGET_WORDS = 64059;
inline constexpr int IDS_STAT_TARGET_CHARS = 64060;
inline constexpr int IDS_STAT_MESSAGES = 64061;
inline constexpr int IDS_STAT_TIMEOUTS = 64062;
inline constexpr int IDS_STAT_FROM_ARCHIVE = 64063;
inline constexpr int IDS_STAT_CANCELLED = 64064;
inline constexpr int IDS_STAT_WITH_UNKNOWN_WORDS = 64065;
inline constexpr int IDS_STAT_WITH_UNKNOWN_COMPOUNDS = 64066;
inline constexpr int IDS_STAT_NOT_FOR_DIRECTION = 64067;
// The title closes this group, whereas most groups of dialog texts begin with theirs. Code that
// walks the statistics rows by number must end at 64067, or the title would appear as one more
// line.
inline constexpr int IDS_STAT_TITLE = 64068;

// Speech.
inline constexpr int IDS_SPEECH_TO_WAV_NOTICE = 64069;

// Sentence archive counts.
inline constexpr int IDS_ARCHIVE_EXPORTED_ONE = 64070;
// The plural is IDS_ARCHIVE_WRITTEN_MANY at 63997, and the one for the next row is
// IDS_ARCHIVE_INVERTED_MANY at 64002. The distances are 74 and 70, so neither id can be computed
// from the other.
inline constexpr int IDS_ARCHIVE_WRITTEN_ONE = 64071;
inline constexpr int IDS_ARCHIVE_INVERTED_ONE = 64072;

// Word alternatives.
inline constexpr int IDS_WORD_ALT_LEVEL_PREFIX = 64082;
inline constexpr int IDS_WORD_ALT_LEVEL_FIRST = 64083;

// Archive evaluation.
inline constexpr int IDS_ARCHIVE_EVAL_TOTAL = 64089;
inline constexpr int IDS_ARCHIVE_EVAL_SEGMENTS = 64090;
inline constexpr int IDS_ARCHIVE_EVAL_COPIED = 64091;
inline constexpr int IDS_ARCHIVE_EVAL_AVERAGE = 64092;
inline constexpr int IDS_ARCHIVE_EVAL_EXACT = 64093;
// The figures in the names fall while the ids rise: exact is 64093, 90 is 64094 and 80 is 64095.
inline constexpr int IDS_ARCHIVE_EVAL_90 = 64094;
inline constexpr int IDS_ARCHIVE_EVAL_80 = 64095;
inline constexpr int IDS_ARCHIVE_EVAL_CAPTION = 64096;

// Word-list progress.
inline constexpr int IDS_WORDLIST_PROGRESS = 64100;
inline constexpr int IDS_WORDLIST_CANCEL = 64101;
// Differs from IDS_WORDLIST_CANCEL (64101) by its ending only; the two are separate texts.
inline constexpr int IDS_WORDLIST_CANCELLED = 64102;

// Speech languages.
inline constexpr int IDS_VOICE_GERMAN = 64309;
// German, English and French follow the order of ResLanguage here, unlike the IDS_LANGUAGE_ names:
// 64309 plus 2 is French. Spanish, Italian and Dutch have no ResLanguage value, so that enum
// cannot select them.
inline constexpr int IDS_VOICE_ENGLISH = 64310;
inline constexpr int IDS_VOICE_FRENCH = 64311;
inline constexpr int IDS_VOICE_SPANISH = 64312;
inline constexpr int IDS_VOICE_ITALIAN = 64313;
inline constexpr int IDS_VOICE_DUTCH = 64314;

// User dictionary dialogs.
inline constexpr int IDS_DICT_TITLE = 64316;
inline constexpr int IDS_DICT_ENTRY_LABEL = 64317;
inline constexpr int IDS_DICT_ADD = 64318;
inline constexpr int IDS_DICT_CHANGE = 64319;
inline constexpr int IDS_DICT_DELETE = 64320;
inline constexpr int IDS_DICT_WORD_COLUMN = 64321;
inline constexpr int IDS_DICT_TRANSLATION_COLUMN = 64322;
inline constexpr int IDS_DICT_POS_COLUMN = 64323;
inline constexpr int IDS_DICT_SUBJECT_COLUMN = 64324;
inline constexpr int IDS_DICT_NOT_GIVEN = 64325;
// The parts of speech run from 64326 to 64330. The neighbours on both sides mean something else:
// 64325 is IDS_DICT_NOT_GIVEN and 64331 is a subject, so an index has to be checked before it is
// added.
inline constexpr int IDS_DICT_POS_NOUN = 64326;
inline constexpr int IDS_DICT_POS_VERB = 64327;
inline constexpr int IDS_DICT_POS_ADJECTIVE = 64328;
inline constexpr int IDS_DICT_POS_ADVERB = 64329;
inline constexpr int IDS_DICT_POS_OTHER = 64330;
inline constexpr int IDS_DICT_SUBJECT_GENERAL = 64331;
inline constexpr int IDS_DICT_CHANGE_TITLE = 64332;
inline constexpr int IDS_DICT_NEW_TITLE = 64333;
// Word, translation, part of speech and subject each have a column row and a label row. The
// distance between the two varies (13, 14, 15 and 15), as the language labels are mixed in, so a
// label cannot be derived from its column.
inline constexpr int IDS_DICT_WORD_LABEL = 64334;
inline constexpr int IDS_DICT_WORD_LANGUAGE_LABEL = 64335;
inline constexpr int IDS_DICT_TRANSLATION_LABEL = 64336;
inline constexpr int IDS_DICT_TRANSLATION_LANGUAGE_LABEL = 64337;
inline constexpr int IDS_DICT_POS_LABEL = 64338;
inline constexpr int IDS_DICT_SUBJECT_LABEL = 64339;

// Dictionary program.
inline constexpr int IDS_DICTPROG_LOOK_UP = 64340;
inline constexpr int IDS_DICTPROG_DICTIONARIES = 64341;
inline constexpr int IDS_DICTPROG_ENTRY_COLUMN = 64342;
inline constexpr int IDS_DICTPROG_TRANSLATIONS_COLUMN = 64343;
inline constexpr int IDS_DICTPROG_USER_DICTIONARY = 64344;
inline constexpr int IDS_DICTPROG_SHOW_ALL = 64345;
inline constexpr int IDS_DICTPROG_REQUEST_REFUSED = 64346;
inline constexpr int IDS_DICTPROG_PAIR_UNKNOWN = 64347;
inline constexpr int IDS_DICTPROG_NOT_INSTALLED = 64348;
inline constexpr int IDS_DICTPROG_NO_ENTRY = 64349;
inline constexpr int IDS_DICTPROG_ENTRY_ADDED = 64350;
inline constexpr int IDS_DICTPROG_ENTRY_CHANGED = 64351;
inline constexpr int IDS_DICTPROG_DELETE_QUESTION = 64352;
inline constexpr int IDS_DICTPROG_ENTRY_DELETED = 64353;
inline constexpr int IDS_DICTPROG_BAD_KIND = 64354;
// The run from 64340 ends here. One more name with this prefix, IDS_DICTPROG_MALFORMED, stands
// apart at 64404.
inline constexpr int IDS_DICTPROG_NO_WORD = 64355;

// User dictionary errors.
inline constexpr int IDS_USERDICT_NOT_A_FILE = 64364;
inline constexpr int IDS_USERDICT_NO_FOLDER = 64365;
inline constexpr int IDS_USERDICT_NOT_OPENED = 64366;
inline constexpr int IDS_USERDICT_NOT_USABLE = 64367;
inline constexpr int IDS_USERDICT_NONE_OPEN = 64368;
inline constexpr int IDS_USERDICT_READ_ONLY = 64369;
inline constexpr int IDS_USERDICT_ENTER_WORD = 64370;
inline constexpr int IDS_USERDICT_ENTER_TRANSLATION = 64371;
inline constexpr int IDS_USERDICT_TOO_LONG = 64372;
inline constexpr int IDS_USERDICT_BAD_POS_OR_SUBJECT = 64373;
inline constexpr int IDS_USERDICT_BAD_PAIR = 64374;
inline constexpr int IDS_USERDICT_DUPLICATE = 64375;
inline constexpr int IDS_USERDICT_NOT_STORED = 64376;
inline constexpr int IDS_USERDICT_BUSY = 64377;
inline constexpr int IDS_USERDICT_ENTRY_ERROR = 64378;
// Easily mistaken for IDS_USERDICT_NOT_STORED (64376), whose name lacks ENTRIES.
inline constexpr int IDS_USERDICT_ENTRIES_NOT_STORED = 64379;
inline constexpr int IDS_USERDICT_CANCELLED = 64380;
inline constexpr int IDS_USERDICT_NOT_CHANGED = 64381;
inline constexpr int IDS_USERDICT_NOT_DELETED = 64382;
inline constexpr int IDS_USERDICT_ENTRY_GONE = 64383;

// Word-list files.
inline constexpr int IDS_WORDLIST_FILE_FILTER = 64388;
// The paragraph dialog begins at the very next number, so this block cannot grow upwards.
inline constexpr int IDS_WORDLIST_FILE_MISSING = 64389;

// Paragraph dialog.
inline constexpr int IDS_PARAGRAPH_TITLE = 64390;
// The four alignments run from 64391 to 64394 in the order left, right, centered, justified, and
// IDS_PARAGRAPH_ALIGNMENT follows them at 64395. The indents are other rows: left is 64396 and
// right is 64397.
inline constexpr int IDS_PARAGRAPH_LEFT = 64391;
inline constexpr int IDS_PARAGRAPH_RIGHT = 64392;
inline constexpr int IDS_PARAGRAPH_CENTERED = 64393;
inline constexpr int IDS_PARAGRAPH_JUSTIFIED = 64394;
inline constexpr int IDS_PARAGRAPH_ALIGNMENT = 64395;
inline constexpr int IDS_PARAGRAPH_LEFT_INDENT = 64396;
inline constexpr int IDS_PARAGRAPH_RIGHT_INDENT = 64397;
inline constexpr int IDS_PARAGRAPH_FIRST_LINE = 64398;
inline constexpr int IDS_PARAGRAPH_SPACE_BEFORE = 64399;
inline constexpr int IDS_PARAGRAPH_SPACE_AFTER = 64400;
inline constexpr int IDS_PARAGRAPH_LINE_SPACING = 64401;

// Docking panes.
inline constexpr int IDS_PANE_KEEP_DOCKED = 64402;
inline constexpr int IDS_PANE_AUTO_HIDE = 64403;

// Dictionary program.
inline constexpr int IDS_DICTPROG_MALFORMED = 64404;

// Missing libraries.
inline constexpr int IDS_GRAPHICS_LIBRARY_MISSING = 64467;
// The highest id. It is still below 65536, so every id here also fits an unsigned 16-bit value.
// IDS_TEXTCTL_FILTERS_MISSING (5) is a separate row.
inline constexpr int IDS_RTF_FILTER_MISSING = 64468;

} // namespace lark
