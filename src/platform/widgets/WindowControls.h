#pragma once
// A window's controls as data, and the one way they are built and placed.
//
// Each window keeps a constexpr table of ControlRow, one row per control in
// creation order: kind, name (its objectName), container, place, text size,
// keyboard order, help tag and the window edges it keeps its distance to.
// Places are pixels from the top-left corner of the window's content area,
// also for controls inside a group box or on a tab page.
//
//     inline constexpr qx::ControlRow kControls[] = {
//         qx::control(K::Label, "Info", "No Info").at(314, 180, 271, 19).size(12),
//         qx::control(K::TextArea, "ResultField").at(5, 102, 203, 167)
//             .locked(qx::kLeftEdge | qx::kTopEdge | qx::kRightEdge),
//     };

#include <QList>
#include <QRect>
#include <QSize>
#include <QString>
#include <qnamespace.h>

#include <cstddef>

class QWidget;

namespace qx {

enum class ControlKind {
    Label,
    TextField,    // QLineEdit
    TextArea,     // LongTextArea (read-only, one paragraph of any length); its selection drags out
    List,         // LongList (a list view over the window's model), one row selectable
    PushButton,
    BevelButton,  // a flat button that takes no focus
    RadioButton,
    CheckBox,
    GroupBox,
    PopupMenu,    // QComboBox
    Slider,       // horizontal QSlider
    Canvas,       // a plain widget the window paints or replaces
    // Built by the window itself:
    Picture,      // a PictureCanvas
    Arrows,       // an UpDownArrows pair
    Line,         // a frame or separator line
    Timer,        // a QTimer, no place
    TabPanel,
    Custom,       // a control of the window's own, chosen by its name
};

enum class TextAlign { Left, Centre, Right };

// The window edges a control keeps its distance to when the window resizes.
enum Edge : unsigned { kNoEdge = 0, kLeftEdge = 1, kTopEdge = 2, kRightEdge = 4, kBottomEdge = 8 };

struct ControlRow {
    const char* name = "";
    ControlKind kind = ControlKind::Label;
    const char* parent = "";  // empty: the content area itself
    int tab = 0;              // 1.. on a tab panel (its page), 0 elsewhere
    const char* text = "";
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    int textSize = 0;          // pixels; 0 keeps the default size
    int order = -1;            // keyboard order; -1: not a keyboard stop of its own
    TextAlign align = TextAlign::Left;
    const char* fontName = "System";  // a name qx::fontNamed knows
    bool isBold = false;
    bool on = false;           // radio buttons and check boxes
    int maxLength = 0;         // text fields; 0 = no limit
    const char* helpTag = "";
    unsigned lockedEdges = kNoEdge;
    const char* sizeGroup = "";  // captions that share one size (besides a group box's)
    const char* labelRow = "";   // the row whose visible text names this control (nameControls)
    const char* labelDetail = "";  // what tells it apart from a control of the same label


    constexpr ControlRow in(const char* container, int tabNumber = 0) const
    {
        ControlRow c = *this;
        c.parent = container;
        c.tab = tabNumber;
        return c;
    }
    constexpr ControlRow at(int x, int y, int w, int h) const
    {
        ControlRow c = *this;
        c.left = x;
        c.top = y;
        c.width = w;
        c.height = h;
        return c;
    }
    constexpr ControlRow size(int pixels) const
    {
        ControlRow c = *this;
        c.textSize = pixels;
        return c;
    }
    constexpr ControlRow tabOrder(int index) const
    {
        ControlRow c = *this;
        c.order = index;
        return c;
    }
    constexpr ControlRow aligned(TextAlign a) const
    {
        ControlRow c = *this;
        c.align = a;
        return c;
    }
    constexpr ControlRow font(const char* name) const
    {
        ControlRow c = *this;
        c.fontName = name;
        return c;
    }
    constexpr ControlRow bold() const
    {
        ControlRow c = *this;
        c.isBold = true;
        return c;
    }
    constexpr ControlRow checked() const
    {
        ControlRow c = *this;
        c.on = true;
        return c;
    }
    constexpr ControlRow limit(int characters) const
    {
        ControlRow c = *this;
        c.maxLength = characters;
        return c;
    }
    constexpr ControlRow tip(const char* helpText) const
    {
        ControlRow c = *this;
        c.helpTag = helpText;
        return c;
    }
    constexpr ControlRow locked(unsigned edges) const
    {
        ControlRow c = *this;
        c.lockedEdges = edges;
        return c;
    }
    constexpr ControlRow sharesSizeWith(const char* groupName) const
    {
        ControlRow c = *this;
        c.sizeGroup = groupName;
        return c;
    }
    // The control reads as the visible text of row `rowName` (a label, a
    // group box, a button), followed by `detail` where that text names more
    // than this control: labelledBy("GroupBox3", "call") beside a "Latitude"
    // field of the same box; labelledBy("", "Results") for a control no label
    // names, by what a user sees of it.
    constexpr ControlRow labelledBy(const char* rowName, const char* detail = "") const
    {
        ControlRow c = *this;
        c.labelRow = rowName;
        c.labelDetail = detail;
        return c;
    }
    constexpr QRect place() const { return QRect(left, top, width, height); }
};

constexpr ControlRow control(ControlKind kind, const char* name, const char* text = "")
{
    ControlRow c;
    c.kind = kind;
    c.name = name;
    c.text = text;
    return c;
}

// True when two control names are the same.
constexpr bool sameName(const char* a, const char* b)
{
    while (*a != '\0' && *a == *b) {
        ++a;
        ++b;
    }
    return *a == *b;
}

constexpr const char* listedName(const char* name)
{
    return name;
}
template <class Entry>
constexpr const char* listedName(const Entry& entry)
{
    return entry.name;
}

// True when the name of every row of this kind stands in `listed` (names,
// or rows with a `name`): a window that builds such rows itself checks its
// table at build time with it, so a renamed row stops the build.
//
//     static_assert(qx::rowsOfKindListed(kControls, K::Timer, kTimers), "...");
template <std::size_t N, class Entry, std::size_t M>
constexpr bool rowsOfKindListed(const ControlRow (&rows)[N], ControlKind kind, const Entry (&listed)[M])
{
    for (const ControlRow& row : rows) {
        bool found = row.kind != kind;
        for (const Entry& entry : listed) {
            found = found || sameName(row.name, listedName(entry));
        }
        if (!found) {
            return false;
        }
    }
    return true;
}

// Where a control stands in a content area of size `content`, for a layout
// drawn at `layoutSize`: a control locked to both left and right edges
// stretches, locked to the right only moves with it; the same for top and
// bottom. Without locks it stays where it was laid out.
QRect placeFor(const ControlRow& row, QSize layoutSize, QSize content);

// Gives every row's control under `content` (found by name) its place for
// the content area's present size.
void placeControls(QWidget* content, const ControlRow* rows, std::size_t count, QSize layoutSize);
template <std::size_t N>
void placeControls(QWidget* content, const ControlRow (&rows)[N], QSize layoutSize)
{
    placeControls(content, rows, N, layoutSize);
}

// The plain widget of a row, under `container`, with its object name,
// caption, font (qx::fontNamed(fontName, textSize, isBold)), alignment, help
// tag, check state and length limit, at the row's place (mapped from
// `content` coordinates when the container is a child of `content`). A
// label's, check box's or radio button's caption is fitted (fitCaption).
// Picture, Arrows, Line, Timer, TabPanel and Custom rows give nullptr: the
// window builds those.
QWidget* buildControl(const ControlRow& row, QWidget* container, QWidget* content);

// The width a control has for its caption: a label's contents width, a
// check box's or radio button's width less its indicator and the gap after
// it (the style's own measures); any other control's width.
int captionRoom(const QWidget* control);

// The properties buildControl gives a control: the text size its row lays it
// out at, and the name of the size group the row puts it in.
inline constexpr const char kLaidOutSizeProperty[] = "qxLaidOutPixelSize";
inline constexpr const char kSizeGroupProperty[] = "qxSizeGroup";

// The captions that share one size with `control` (itself included): the
// labels, check boxes and radio buttons laid out at its size that stand
// with it in one group, the first of
//   - the controls its row names the same size group (sharesSizeWith),
//   - the controls of the group box it stands in,
//   - a radio button's set: its QButtonGroup, or Qt's own exclusive set,
//     the radio buttons under the same parent.
// A control in none of these stands alone.
QList<QWidget*> sizeGroupOf(QWidget* control);

// Fits a label, check box or radio button: its own size is the largest, from
// the size its row lays it out at (never above it) down to
// qx::kSmallestTextSize, at which `text` fits its caption room (an empty
// `text`: its present caption); then every caption of its size group takes
// the smallest own size among them, so a group reads at one size, fitted to
// its widest caption. A read-out fits its widest value once, so its size
// stays put as it ticks. A `room` of 0 or more stands for the caption room
// where a neighbour leaves less.
void fitCaption(QWidget* control, const QString& text = QString(), int room = -1);

// The Qt alignment of a row's text (vertically centred).
Qt::Alignment alignmentOf(TextAlign align);

// Names the rows' controls under `window` for a screen reader, one rule for
// every window: a control whose row is labelledBy another row takes that
// row's visible text (a label's text, a group box's title, a button's
// caption), followed by the row's detail, as its accessible name; a label
// also takes it as its buddy. A button, check box or radio button reads its
// own caption. Where two controls would read alike (in any letter case), each
// reads with the title of the group box its row stands in put first
// ("DX Location Latitude", "My Location Latitude").
void nameControls(QWidget* window, const ControlRow* rows, std::size_t count);
template <std::size_t N>
void nameControls(QWidget* window, const ControlRow (&rows)[N])
{
    nameControls(window, rows, N);
}

// Chains Tab through the rows' controls under `window` in their keyboard
// order (rows with order >= 0, sorted by order, ties in table order);
// controls that take no focus are skipped.
void setKeyboardOrder(QWidget* window, const ControlRow* rows, std::size_t count);
template <std::size_t N>
void setKeyboardOrder(QWidget* window, const ControlRow (&rows)[N])
{
    setKeyboardOrder(window, rows, N);
}

// The rows' controls under `window` that take the focus, in keyboard order
// (the chain setKeyboardOrder makes).
QList<QWidget*> keyboardStops(QWidget* window, const ControlRow* rows, std::size_t count);

// Moves the focus from the window's focus widget to the next stop (the
// previous one when !forward) that is visible and enabled, round from the
// last to the first; the Tab key of a window's focusNextPrevChild:
//
//     bool focusNextPrevChild(bool next) override
//     {
//         bool moved = false;
//         qx::guarded([&] { moved = qx::focusNextStop(this, qx::keyboardStops(this, kControls, N), next); });
//         return moved;
//     }
//
// Unlike Qt's own chain, which passes over the unchecked buttons of a radio
// group once its checked one has had the focus, this visits every radio
// button, so Space can choose any of them. False when no stop can take it.
bool focusNextStop(QWidget* window, const QList<QWidget*>& stops, bool forward);

}  // namespace qx
