/*
 * Holds the required child order of each WordprocessingML container element that the header lists,
 * one ChildOrder per container, in the namespace the header declares. Each list is a plain
 * sequence of local names, with prefixed names for children of other namespaces. A child's place
 * is fixed only by the position of its name relative to the other names, so inserting an entry in
 * the wrong place changes where that element lands in the written file. The header's notes say
 * which element each list serves; several lists are shared by more than one container.
 */
#include "automation/embedded/word/SchemaOrder.h"

namespace dorvane::embedded::word::order {

// Paragraph properties: the mark's run properties and the section break come near the end, and the
// change record is last, because it records the earlier state of the properties listed above it.
const ChildOrder kParagraphProperties = {
    "pStyle", "keepNext", "keepLines", "pageBreakBefore", "framePr", "widowControl", "numPr",
    "suppressLineNumbers", "pBdr", "shd", "tabs", "suppressAutoHyphens", "kinsoku", "wordWrap",
    "overflowPunct", "topLinePunct", "autoSpaceDE", "autoSpaceDN", "bidi", "adjustRightInd",
    "snapToGrid", "spacing", "ind", "contextualSpacing", "mirrorIndents", "suppressOverlap", "jc",
    "textDirection", "textAlignment", "textboxTightWrap", "outlineLvl", "divId", "cnfStyle", "rPr",
    "sectPr", "pPrChange"};

// The paragraph mark's revisions come first; the Word 2010 text effects
// and typography follow every WordprocessingML property but the mark's
// math and the change record. (w:shadow and w14:shadow are two entries.)
const ChildOrder kRunProperties = {
    "ins", "del", "moveFrom", "moveTo", "w14:conflictIns", "w14:conflictDel", "rStyle", "rFonts", "b", "bCs", "i", "iCs", "caps",
    "smallCaps", "strike", "dstrike", "outline", "shadow", "emboss", "imprint", "noProof",
    "snapToGrid", "vanish", "webHidden", "color", "spacing", "w", "kern", "position", "sz", "szCs",
    "highlight", "u", "effect", "bdr", "shd", "fitText", "vertAlign", "rtl", "cs", "em", "lang",
    "eastAsianLayout", "specVanish", "w14:glow", "w14:shadow", "w14:reflection", "w14:textOutline",
    "w14:textFill", "w14:scene3d", "w14:props3d", "w14:ligatures", "w14:numForm", "w14:numSpacing",
    "w14:stylisticSets", "w14:cntxtAlts", "oMath", "rPrChange"};

// The '*' entry holds the place of the element's other content, so the properties element always
// comes before the run's content.
const ChildOrder kRun = {"rPr", "*"};
// The paragraph's properties go before its runs and other inline content, which the '*' entry
// stands for.
const ChildOrder kParagraph = {"pPr", "*"};

// The table's change record closes the list, after the caption and description.
const ChildOrder kTableProperties = {
    "tblStyle", "tblpPr", "tblOverlap", "bidiVisual", "tblStyleRowBandSize", "tblStyleColBandSize",
    "tblW", "jc", "tblCellSpacing", "tblInd", "tblBorders", "shd", "tblLayout", "tblCellMar", "tblLook",
    "tblCaption", "tblDescription", "tblPrChange"};

// Range markup may open a table, before its properties.
const ChildOrder kTable = {
    "bookmarkStart", "bookmarkEnd", "commentRangeStart", "commentRangeEnd", "moveFromRangeStart",
    "moveFromRangeEnd", "moveToRangeStart", "moveToRangeEnd", "customXmlInsRangeStart",
    "customXmlInsRangeEnd", "customXmlDelRangeStart", "customXmlDelRangeEnd",
    "customXmlMoveFromRangeStart", "customXmlMoveFromRangeEnd", "customXmlMoveToRangeStart",
    "customXmlMoveToRangeEnd", "w14:customXmlConflictInsRangeStart", "w14:customXmlConflictInsRangeEnd",
    "w14:customXmlConflictDelRangeStart", "w14:customXmlConflictDelRangeEnd", "tblPr", "tblGrid", "*"};

// A grid repeats w:gridCol once per column; that single entry covers all of them, and the grid's
// change record follows the last one.
const ChildOrder kTableGrid = {"gridCol", "tblGridChange"};

// The row's own properties may come in any order; the revisions follow them.
const ChildOrder kRowProperties = {
    "cnfStyle", "divId", "gridBefore", "gridAfter", "wBefore", "wAfter", "cantSplit", "trHeight",
    "tblHeader", "tblCellSpacing", "jc", "hidden", "ins", "del", "trPrChange", "w14:conflictIns",
    "w14:conflictDel"};

// The row's table-level exceptions come before the row's own properties, and both come before the
// cells that '*' stands for.
const ChildOrder kRow = {"tblPrEx", "trPr", "*"};

// The cell's revision marks (cellIns, cellDel, cellMerge) follow the layout properties, and the
// change record is last.
const ChildOrder kCellProperties = {
    "cnfStyle", "tcW", "gridSpan", "hMerge", "vMerge", "tcBorders", "shd", "noWrap", "tcMar",
    "textDirection", "tcFitText", "vAlign", "hideMark", "headers", "cellIns", "cellDel", "cellMerge",
    "tcPrChange"};

const ChildOrder kCell = {"tcPr", "*"};

// One list serves the three border containers that the header names, so it holds the union of
// their child names in a single order.
const ChildOrder kBorders = {"top", "left", "start", "bottom", "right", "end", "insideH", "insideV",
                             "tl2br", "tr2bl", "between", "bar"};

// The cell-margin containers share this order; it is the same as the border order up to "end".
const ChildOrder kMargins = {"top", "left", "start", "bottom", "right", "end"};

// Header and footer references open the section, the page setup follows them, and the section's
// change record closes it.
const ChildOrder kSectionProperties = {
    "headerReference", "footerReference", "footnotePr", "endnotePr", "type", "pgSz", "pgMar",
    "paperSrc", "pgBorders", "lnNumType", "pgNumType", "cols", "formProt", "vAlign", "noEndnote",
    "titlePg", "textDirection", "bidi", "rtlGutter", "docGrid", "printerSettings",
    "w15:footnoteColumns", "sectPrChange"};

// Table exceptions keep the relative order of the matching table properties and end with their own
// change record.
const ChildOrder kTableExceptions = {"tblW", "jc", "tblCellSpacing", "tblInd", "tblBorders", "shd",
                                    "tblLayout", "tblCellMar", "tblLook", "tblPrExChange"};

// Document settings: the prefixed entries of the math, schema-library and later Word namespaces
// are matched by namespace. The w14 and w15 extensions come after every w: setting.
const ChildOrder kSettings = {
    "writeProtection", "view", "zoom", "removePersonalInformation", "removeDateAndTime",
    "doNotDisplayPageBoundaries", "displayBackgroundShape", "printPostScriptOverText",
    "printFractionalCharacterWidth", "printFormsData", "embedTrueTypeFonts", "embedSystemFonts",
    "saveSubsetFonts", "saveFormsData", "mirrorMargins", "alignBordersAndEdges",
    "bordersDoNotSurroundHeader", "bordersDoNotSurroundFooter", "gutterAtTop", "hideSpellingErrors",
    "hideGrammaticalErrors", "activeWritingStyle", "proofState", "formsDesign", "attachedTemplate",
    "linkStyles", "stylePaneFormatFilter", "stylePaneSortMethod", "documentType", "mailMerge",
    "revisionView", "trackRevisions", "doNotTrackMoves", "doNotTrackFormatting", "documentProtection",
    "autoFormatOverride", "styleLockTheme", "styleLockQFSet", "defaultTabStop", "autoHyphenation",
    "consecutiveHyphenLimit", "hyphenationZone", "doNotHyphenateCaps", "showEnvelope",
    "summaryLength", "clickAndTypeStyle", "defaultTableStyle", "evenAndOddHeaders",
    "bookFoldRevPrinting", "bookFoldPrinting", "bookFoldPrintingSheets",
    "drawingGridHorizontalSpacing", "drawingGridVerticalSpacing", "displayHorizontalDrawingGridEvery",
    "displayVerticalDrawingGridEvery", "doNotUseMarginsForDrawingGridOrigin",
    "drawingGridHorizontalOrigin", "drawingGridVerticalOrigin", "doNotShadeFormData",
    "noPunctuationKerning", "characterSpacingControl", "printTwoOnOne", "strictFirstAndLastChars",
    "noLineBreaksAfter", "noLineBreaksBefore", "savePreviewPicture", "doNotValidateAgainstSchema",
    "saveInvalidXml", "ignoreMixedContent", "alwaysShowPlaceholderText", "doNotDemarcateInvalidXml",
    "saveXmlDataOnly", "useXSLTWhenSaving", "saveThroughXslt", "showXMLTags",
    "alwaysMergeEmptyNamespace", "updateFields", "hdrShapeDefaults", "footnotePr", "endnotePr",
    "compat", "docVars", "rsids", "m:mathPr", "uiCompat97To2003", "attachedSchema", "themeFontLang", "clrSchemeMapping",
    "doNotIncludeSubdocsInStats", "doNotAutoCompressPictures", "forceUpgrade", "captions",
    "readModeInkLockDown", "smartTagType", "sl:schemaLibrary", "shapeDefaults",
    "doNotEmbedSmartTags", "decimalSymbol", "listSeparator", "w14:docId", "w14:discardImageEditingData",
    "w14:defaultImageDpi", "w14:conflictMode", "w15:chartTrackingRefBased", "w15:docId"};

}  // namespace dorvane::embedded::word::order
