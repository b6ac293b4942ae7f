#pragma once
// The numbers of the string table's texts (resources/stringtable.h). Every
// text the program takes from the table is named here, and only here; the
// texts themselves are in stringtable.cpp. Qt-free, so the core may name a
// text (the modes' names) without reading it.
//
// Adding a text: an enumerator here with the next free number, and its row in
// stringtable.cpp.

enum class StringId : unsigned {
    // The tips, in the order the tips dialog shows them.
    kTip1 = 130,
    kTip2 = 131,
    kTip3 = 132,
    kTip4 = 133,
    kTip5 = 134,
    kTip6 = 135,
    kTip7 = 136,

    kProgramName = 40100,  // the main window's title and object name
    kWelcome = 40101,      // the canvas's text without a lesson
    kRight = 40102,        // the answer buttons
    kWrong = 40103,
    kShow = 40104,
    kRestart = 40105,
    kFontMissing = 40106,   // the warning when no font of a lesson type opens
    kErrorMessage = 40107,  // its caption

    // The modes' names, shown in Preferences and stored in the settings.
    kNormalModeName = 40109,
    kQuiz25ModeName = 40110,
    kQuiz50ModeName = 40111,
    kReviewModeName = 40112,

    // The stroke data sets' base names and file names (from
    // common/strokedatanames.h; the large set's file names have no text).
    kStrokeBaseName = 40113,
    kLargeStrokeBaseName = 40114,
    kFeedbackBaseName = 40115,
    kMultiLessonName = 40119,
    kFeedbackIndexFile = 40120,
    kFeedbackDataFile = 40121,
    kSettingsKey = 40124,
    kWindowClassName = 40127,  // the drill window's class

    // The font files of each lesson type, the small font, then the large one
    // (from common/fonts.def).
    kBig5SmallFont = 40131,
    kBig5LargeFont = 40132,
    kGbSmallFont = 40133,
    kGbLargeFont = 40134,
    kEucKrSmallFont = 40135,
    kEucKrLargeFont = 40136,
    kJisSmallFont = 40137,
    kJisLargeFont = 40138,

    kClear = 40139,  // the canvas's buttons
    kUndo = 40140,

    // The file dialogs' filters: the text shown, then the pattern.
    kKfFilter = 40144,
    kKfPattern = 40145,
    kEucFilter = 40146,
    kEucPattern = 40147,
    kJisFilter = 40148,
    kJisPattern = 40149,
    kBig5Filter = 40150,
    kBig5Pattern = 40151,
    kGbFilter = 40152,
    kGbPattern = 40153,
    kEucKrFilter = 40154,
    kEucKrPattern = 40155,
    kAllFilesFilter = 40156,
    kAllFilesPattern = 40157,
    kDefaultExtension = 40160,  // of the Open dialog

    kLargeStrokeDataFile = 40174,
    kLargeStrokeIndexFile = 40175,
    kStrokeDataFile = 40176,
    kStrokeIndexFile = 40177,

    kHelpTitle = 40200,
    kHelpMissing = 40201,    // %1 the help book, %2 the folders looked in
    kLessonsFolder = 40202,  // %1 the folder

    // Hearing the reading.
    kNoSound = 40203,        // the status line's note when espeak-ng could not play
    kSpeechMissing = 40204,  // the greyed command's tooltip without espeak-ng

    // The study plan.
    kDueToday = 40205,         // %1 reviews due, %2 new cards
    kSchedulePreview = 40206,  // %1 what Right gives, %2 what Wrong gives
    kIntervalDays = 40207,     // %1 a number of days
    kIntervalMonths = 40208,
    kIntervalYears = 40209,
    kPractiseOnly = 40210,
    kNothingDue = 40211,
    kLessonsMissing = 40212,  // %1 the lesson files, one a line
    kStatisticsTitle = 40213,
    kForecastChart = 40214,
    kReviewsChart = 40215,
    kRetentionChart = 40216,  // %1 the retention in per cent
    kNoRetention = 40217,
    kCardsChart = 40218,
    kAgainRating = 40219,
    kHardRating = 40220,
    kGoodRating = 40221,
    kEasyRating = 40222,
    kNewCards = 40223,
    kLearningCards = 40224,
    kYoungCards = 40225,
    kMatureCards = 40226,
    kPassedAnswers = 40227,
    kForgottenAnswers = 40228,
    kLessonColumn = 40229,
    kCardsColumn = 40230,
    kDueColumn = 40231,
    kMatureColumn = 40232,
    kSavePicture = 40233,
    kCloseWindow = 40234,
    kPictureNotSaved = 40235,  // %1 the file
    kToday = 40236,
    kDaysAgo = 40237,    // %1 a number of days
    kDaysAhead = 40238,  // %1 a number of days
    kPngFilter = 40239,
    kWeightsInvalid = 40240,  // %1 what is wrong

    // The styles of the large characters, shown in Preferences and stored in
    // the settings, in the order of LargeCharacters.
    kKaiStyleName = 40241,
    kMingStyleName = 40242,
    kLargeCharactersMissing = 40243,  // %1 the family not installed

    // The choices of Preferences' "Stroke order", in StrokeOrderSetting's order.
    kStrokeOrderByLessonType = 40244,
    kStrokeOrderTaiwan = 40245,
    kStrokeOrderMainland = 40246,
    kStrokeOrderTip = 40247,  // the list's tool tip
};
