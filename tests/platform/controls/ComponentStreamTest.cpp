/*
 * Checks that a tree of components survives the way between objects, a binary stream and a text
 * description, and that input which does not fit is refused with an exact message. The fixture
 * registers the classes before each of its tests, because a stream names its components' classes
 * as text and the reader has to look them up. Its helpers turn a window into bytes, and bytes or
 * text into a window. One hand-written description and its canonical form serve several tests as
 * input and expected output. The last tests feed the readers streams that are cut short or carry a
 * false count.
 */
#include "CaseName.h"
#include "CodePage.h"
#include "Icon.h"
#include "MemoryStream.h"
#include "ObjectText.h"
#include "Pictures.h"
#include "PlatformClasses.h"
#include "TestWindow.h"
#include "WindowDescription.h"

#include <cstdint>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <memory>

using testing::HasSubstr;

namespace {

// A widget class that is abstract on purpose: registered, so that a
// description may name it, but never created.
class TAbstractWidget : public TWidget {
public:
    using TWidget::TWidget;
    static const TClass& StaticClass() {
        // Describing a class needs no instance, so an abstract class can be built and registered
        // like the others.
        static const TClass abstractClass =
            TClassBuilder<TAbstractWidget>("TAbstractWidget", TWidget::StaticClass()).Build();
        return abstractClass;
    }
    const TClass& ClassType() const override { return StaticClass(); }
    // Being pure, this keeps the class abstract; the AbstractClass case below depends on that.
    virtual void Draw() = 0;
};

// A component whose named integer gets its names from a braced list, which is
// gone once the class is built: reading and writing must use names the
// property keeps. The names are long enough to live on the heap, where a
// dangling reference shows under AddressSanitizer.
class TShade : public TComponent {
public:
    explicit TShade(TComponent* owner = nullptr) : TComponent(owner) {}
    static const TClass& StaticClass() {
        // The final 0 is the property's default: a TShade holding 0 is written without a Shade
        // line. The static object keeps the class alive for every later read and write.
        static const TClass shadeClass =
            TClassBuilder<TShade>("TShade", TComponent::StaticClass())
                .NamedInteger(
                    "Shade", &TShade::Shade, &TShade::SetShade,
                    {{"shMidnightBlueOfTheDeepSea", 0x701919}, {"shPaleGoldenrodOfLateSummer", -2}},
                    0)
                .Build();
        return shadeClass;
    }
    const TClass& ClassType() const override { return StaticClass(); }
    std::int32_t Shade() const { return shade_; }
    void SetShade(std::int32_t shade) { shade_ = shade; }

private:
    std::int32_t shade_ = 0;
};

class ComponentStream : public testing::Test {
protected:
    // Runs before each test of the fixture, so the same classes are registered repeatedly within
    // one process.
    void SetUp() override {
        RegisterPlatformClasses();
        registerTestClasses();
        RegisterClass(TAbstractWidget::StaticClass());
        RegisterClass(TShade::StaticClass());
    }

    // The writer is a temporary and is gone before the bytes are taken from the stream.
    static std::string binaryOf(TComponent& root) {
        TMemoryStream stream;
        TWriter(stream).WriteRootComponent(root);
        return stream.Bytes();
    }

    // The reader fills a window that already exists instead of creating the root itself, so the
    // class named in the stream must match TTestWindow. If reading throws, the unique_ptr frees
    // the half-read window.
    static std::unique_ptr<TTestWindow> readBinary(const std::string& bytes) {
        auto window = std::make_unique<TTestWindow>();
        TMemoryStream stream(bytes);
        TReader(stream).ReadRootComponent(*window);
        return window;
    }

    // The window owns the widget through the constructor and becomes its parent through
    // SetParentComponent; these are two separate links. The returned pointer is valid only as long
    // as the window and must not be deleted by the caller.
    static TWidget* addWidget(TTestWindow& window, const std::string& name) {
        auto* widget = new TWidget(&window);
        widget->SetName(name);
        widget->SetParentComponent(&window);
        return widget;
    }

    static std::unique_ptr<TTestWindow> readText(const std::string& text) {
        auto window = std::make_unique<TTestWindow>();
        ReadWindowDescription(*window, text, "Test.form");
        return window;
    }
};

// A description that sets every kind of value, with comments and spacing that
// the canonical text form does not keep.
const std::string handWritten = R"(// The test window.
object Window: TTestWindow
  Tag = 70000
  object First: TWidget   // the first widget
    Left = -3
    Visible = False
    Caption = 'It''s ' + '漫画'#13#10#$81
    Shape = shTriangle
    Icons = [wiSystemMenu,wiMaximize]
    Font.Height = 16
    Font.Name = 'ＭＳ ゴシック'
    OnClick = FirstClick
    Lines = (
      'one'
      ''
      'three')
    Blob = {00 ff 10
            7F}
    object Inner: TWidget
      Left = 300
    end
  end
  object Second: TWidget
    Left = 0
  end
end
)";

// What writing handWritten back must give: comments are gone, the joined string pieces are one
// literal, set members are separated by a comma and a space, and the blob is upper-case
// hexadecimal on a line of its own. The byte 0x81 stays as #$81 because in code page 932 it only
// starts a double-byte character and has no second byte here.
const std::string canonical = R"(object Window: TTestWindow
  Tag = 70000
  object First: TWidget
    Left = -3
    Visible = False
    Caption = 'It''s 漫画'#13#10#$81
    Shape = shTriangle
    Icons = [wiSystemMenu, wiMaximize]
    Font.Height = 16
    Font.Name = 'ＭＳ ゴシック'
    OnClick = FirstClick
    Lines = (
      'one'
      ''
      'three')
    Blob = {
      00FF107F}
    object Inner: TWidget
      Left = 300
    end
  end
  object Second: TWidget
    Left = 0
  end
end
)";

TEST_F(ComponentStream, ReadsEveryKindOfValueFromText) {
    const auto window = readText(handWritten);
    ASSERT_NE(window->First, nullptr);
    ASSERT_NE(window->Second, nullptr);
    const TWidget& first = *window->First;
    EXPECT_EQ(window->Name(), "Window");
    EXPECT_EQ(window->Tag(), 70000);
    EXPECT_EQ(first.Owner(), window.get());
    EXPECT_EQ(first.Parent(), window.get());
    EXPECT_EQ(first.Left(), -3);
    EXPECT_FALSE(first.Visible());
    // The lone 0x81 is appended as a raw byte, since by itself it stands for no character that
    // could be typed in the literal.
    EXPECT_EQ(first.Caption(), "It's "_sjis + "漫画"_sjis + "\r\n\x81");
    EXPECT_EQ(first.Shape(), shTriangle);
    EXPECT_EQ(first.Icons(), (TWidgetIcons{wiSystemMenu, wiMaximize}));
    // Font() is called on a non-const widget, so the cast lifts the const that only the local
    // reference added.
    EXPECT_EQ(const_cast<TWidget&>(first).Font().Height(), 16);
    EXPECT_EQ(const_cast<TWidget&>(first).Font().Name(), "ＭＳ ゴシック"_sjis);
    EXPECT_EQ(first.Lines, (std::vector<std::string>{"one", "", "three"}));
    // The length is given because the first byte is zero; without it the string would end up
    // empty.
    EXPECT_EQ(first.Blob, std::string("\x00\xFF\x10\x7F", 4));
    EXPECT_EQ(first.OnClick.MethodName(), "FirstClick");
    // Firing the event with First as its sender shows that the method name was bound to this very
    // window, which stores the sender.
    first.OnClick(window->First);
    EXPECT_EQ(window->clickedBy, window->First) << "the event calls the window's method";

    auto* inner = dynamic_cast<TWidget*>(window->FindComponent("Inner"));
    ASSERT_NE(inner, nullptr);
    // Nesting in the text decides the parent, not the owner. Inner lies inside First, yet the
    // window owns it, which is why FindComponent on the window finds it.
    EXPECT_EQ(inner->Owner(), window.get()) << "the window owns every component";
    EXPECT_EQ(inner->Parent(), window->First);
    EXPECT_EQ(inner->Left(), 300);
}

// The events list the recorded setter calls in the order of the text. Loaded comes last, once for
// each widget, and without the loading mark, so code in Loaded can rely on all the values being
// set.
TEST_F(ComponentStream, AssignsInStreamOrderWhileLoadingThenCallsLoaded) {
    const auto window = readText(handWritten);
    EXPECT_EQ(window->First->events,
              (std::vector<std::string>{"Left (loading)", "Visible (loading)", "Caption (loading)",
                                        "Loaded"}));
    EXPECT_FALSE(window->ComponentState().Contains(csLoading));
    EXPECT_EQ(window->Second->events, (std::vector<std::string>{"Left (loading)", "Loaded"}));
}

// No window is built here: the text is converted to binary and back directly, so a difference from
// canonical lies in the converters and not in the components.
TEST_F(ComponentStream, TextSurvivesTextToBinaryToText) {
    TMemoryStream binary;
    ObjectTextToBinary(handWritten, binary, "Test.form");
    // Writing leaves the position at the end of the stream, so reading has to start again from the
    // beginning.
    binary.SetPosition(0);
    const std::string text = ObjectBinaryToText(binary);
    EXPECT_EQ(text, canonical);
}

TEST_F(ComponentStream, StoredWindowReadsBackEqualAndWritesTheSameBytes) {
    const auto window = readText(handWritten);
    const std::string bytes = binaryOf(*window);
    const auto again = readBinary(bytes);
    // Comparing the written bytes covers every stored property at once: a value lost in reading
    // would be missing from the second stream.
    EXPECT_EQ(binaryOf(*again), bytes);
    EXPECT_EQ(WriteWindowDescription(*again), canonical);
    EXPECT_EQ(again->First->Caption(), window->First->Caption());
    EXPECT_EQ(again->First->Lines, window->First->Lines);

    // And the text form gives back the very same binary stream.
    TMemoryStream binary;
    // The text converter and the component writer are separate ways to the binary form and must
    // agree byte for byte, including the order of properties and the encoding of values.
    ObjectTextToBinary(canonical, binary, "Test.form");
    EXPECT_EQ(binary.Bytes(), bytes);
}

// Only Left differs from its default, so it is the only property written. The window has no name,
// so its header gives just the class, without a name and colon.
TEST_F(ComponentStream, ValuesAtTheirDefaultsAreNotStored) {
    TTestWindow window;
    addWidget(window, "First")->SetLeft(5);
    EXPECT_EQ(WriteWindowDescription(window), "object TTestWindow\n"
                                              "  object First: TWidget\n"
                                              "    Left = 5\n"
                                              "  end\n"
                                              "end\n");
}

TEST_F(ComponentStream, StringsWithAnyBytesSurviveTheTextForm) {
    TTestWindow window;
    TWidget* widget = addWidget(window, "First");
    // Second is never looked at, but reading the text back needs it: TTestWindow has a field of
    // that name, and a field without a component is an error.
    addWidget(window, "Second");
    // Counting upwards puts every byte value in the string, including zero, quotes and line
    // breaks. Neighbouring high bytes can also be taken as pairs, such as 0x81 followed by 0x82.
    std::string every;
    for (int byte = 0; byte < 256; ++byte)
        every += static_cast<char>(byte);
    // Also pairs that are valid double-byte characters, among them the IBM
    // extension 0xFA40 whose Unicode character converts back to other bytes.
    every += "\x83\x5C\xFA\x40\x87\x90\xED\x40\x81\x5F";
    widget->SetCaption(every);
    const std::string text = WriteWindowDescription(window);
    TTestWindow again;
    ReadWindowDescription(again, text, "Test.form");
    EXPECT_EQ(again.First->Caption(), every) << text;
}

TEST_F(ComponentStream, PictureStoresItsGraphicClassAndData) {
    TTestWindow window;
    TWidget* widget = addWidget(window, "First");
    addWidget(window, "Second");
    fillPattern(widget->Picture().Bitmap(), 5, 3, pf8bit);
    const std::string text = WriteWindowDescription(window);
    // The data starts with 07, the length of the class name, then its seven letters, then the
    // bitmap's own bytes. The reader needs the name first to know which graphic class the rest
    // belongs to.
    EXPECT_THAT(text, HasSubstr("Picture.Data = {\n      07544269746D6170424D")) // "TBitmap", "BM"
        << text;

    TTestWindow again;
    ReadWindowDescription(again, text, "Test.form");
    const TGraphic* graphic = again.First->Picture().Graphic();
    ASSERT_NE(graphic, nullptr);
    EXPECT_EQ(graphic->ClassName(), "TBitmap");
    // Saved bytes are compared rather than objects, so size, pixel format and pixels are checked
    // together.
    EXPECT_EQ(savedBytes(*graphic), savedBytes(widget->Picture().Bitmap()));
}

// One faulty description together with the complete message it must cause, including the file name
// and line.
struct BadText {
    const char* name;
    std::string text;
    std::string message;
};

void PrintTo(const BadText& c, std::ostream* os) {
    *os << c.name;
}

// Takes the setup and helpers from ComponentStream and adds only the parameter interface. Deriving
// from TestWithParam instead would bring in a second testing::Test base.
class ComponentStreamErrors : public ComponentStream,
                              public testing::WithParamInterface<BadText> {};

// Catching the common base class leaves open which kind of error is thrown; only the message
// counts. An error of any other type escapes the handler and fails the test.
TEST_P(ComponentStreamErrors, NameTheLineComponentAndProperty) {
    try {
        readText(GetParam().text);
        FAIL() << "no error";
    } catch (const Exception& error) {
        EXPECT_EQ(error.Message(), GetParam().message);
    }
}

const std::string fieldsPresent =
    "  object First: TWidget\n  end\n  object Second: TWidget\n  end\n";

INSTANTIATE_TEST_SUITE_P(
    Texts, ComponentStreamErrors,
    testing::Values(
        BadText{"UnknownClass", "object W: TTestWindow\n  object First: TWidgit\n  end\nend\n",
                "Test.form line 2: W.First: class TWidgit not found"},
        BadText{"UnknownProperty",
                "object W: TTestWindow\n  object First: TWidget\n    Lfet = 1\n  end\nend\n",
                "Test.form line 3: W.First.Lfet: no such property in TWidget"},
        BadText{"UnknownNestedProperty",
                "object W: TTestWindow\n  object First: TWidget\n\n    Font.Size = 1\n  end\nend\n",
                "Test.form line 4: W.First.Font.Size: no such property in TTestFont"},
        BadText{"UnknownValueName",
                "object W: TTestWindow\n  object First: TWidget\n    Shape = shOval\n  end\nend\n",
                "Test.form line 3: W.First.Shape: unknown value shOval"},
        BadText{
            "UnknownSetValue",
            "object W: TTestWindow\n  object First: TWidget\n    Icons = [wiHelp]\n  end\nend\n",
            "Test.form line 3: W.First.Icons: unknown value wiHelp"},
        BadText{
            "UnknownNamedValue",
            "object W: TTestWindow\n  object S: TShade\n    Shade = shMidnightBlue\n  end\nend\n",
            "Test.form line 3: W.S.Shade: unknown value shMidnightBlue"},
        BadText{"UnknownMethod",
                "object W: TTestWindow\n  object First: TWidget\n    OnClick = FirstClik\n"
                "  end\nend\n",
                "Test.form line 3: W.First.OnClick: method FirstClik not found in TTestWindow"},
        BadText{
            "MethodOfOtherParameters",
            "object W: TTestWindow\n  object First: TWidget\n    OnClick = Resize\n  end\nend\n",
            "Test.form line 3: W.First.OnClick: method Resize does not fit the event"},
        BadText{"WrongValueType",
                "object W: TTestWindow\n  object First: TWidget\n    Left = 'x'\n  end\nend\n",
                "Test.form line 3: W.First.Left: an integer value expected"},
        BadText{"MissingField", "object W: TTestWindow\n  object First: TWidget\n  end\nend\n",
                "Test.form line 4: W: no component for the field Second"},
        BadText{"AbstractClass",
                "object W: TTestWindow\n  object First: TAbstractWidget\n  end\nend\n",
                "Test.form line 2: W.First: TAbstractWidget is not a component class that can be "
                "created"},
        BadText{"FieldOfOtherClass",
                "object W: TTestWindow\n  object First: TComponent\n  end\nend\n",
                "Test.form line 2: W.First: the field First is a TWidget, not a TComponent"},
        BadText{"DuplicateName",
                "object W: TTestWindow\n" + fieldsPresent + "  object First: TWidget\n  end\nend\n",
                "Test.form line 6: W.First: a component named First already exists"},
        BadText{"OtherWindowClass", "object W: TWidget\nend\n",
                "Test.form line 1: the stream holds a TWidget, not a TTestWindow"},
        BadText{"Syntax", "object W: TTestWindow\n  Tag 3\nend\n",
                "Test.form line 2: '=' expected"},
        BadText{"UnterminatedString", "object W: TTestWindow\n  Tag = 'abc\nend\n",
                "Test.form line 2: unterminated string"},
        BadText{"NotInCodePage932", "object W: TTestWindow\n  Tag = '😀'\nend\n",
                "Test.form line 2: a character that code page 932 cannot carry (write it as "
                "#$XX bytes)"},
        BadText{"IntegerTooLarge", "object W: TTestWindow\n  Tag = 2147483648\nend\n",
                "Test.form line 2: integer out of range"},
        BadText{"OddHex", "object W: TTestWindow\n  Tag = {ABC}\nend\n",
                "Test.form line 2: odd number of hexadecimal digits"},
        BadText{"MissingEnd", "object W: TTestWindow\n", "Test.form line 2: name expected"},
        BadText{"TextAfterEnd", "object W: TTestWindow\nend\nend\n",
                "Test.form line 3: text after the final end"},
        BadText{"NestedTooDeeply",
                "object W: TTestWindow\n  Tag = " + std::string(100, '(') + std::string(100, ')') +
                    "\nend\n",
                "Test.form line 2: nested too deeply"}),
    CaseName());

struct ShadeCase {
    const char* name;
    std::int32_t value;
    std::string line; // the property's line in the description; empty when not stored
};

void PrintTo(const ShadeCase& c, std::ostream* os) {
    *os << c.name;
}

// Does without the ComponentStream fixture, since each test makes its TShade root itself and the
// description holds no other component.
class NamedIntegers : public testing::TestWithParam<ShadeCase> {};

// The same description is the input of the read and the expected output of the write. With an
// empty line it holds only the header and end, so reading must leave the value at 0 and writing
// must add nothing.
TEST_P(NamedIntegers, ReadAndWrittenWithTheNamesTheClassWasBuiltWith) {
    const std::string description = "object S: TShade\n" + GetParam().line + "end\n";
    TShade read;
    ReadWindowDescription(read, description, "Shade.form");
    EXPECT_EQ(read.Shade(), GetParam().value);

    // A second object, set through its setter, keeps a mistake in reading from hiding one in
    // writing.
    TShade written;
    // Without the name the header would read "object TShade" and not match.
    written.SetName("S");
    written.SetShade(GetParam().value);
    EXPECT_EQ(WriteWindowDescription(written), description);
}

INSTANTIATE_TEST_SUITE_P(
    Values, NamedIntegers,
    testing::Values(ShadeCase{"FirstName", 0x701919, "  Shade = shMidnightBlueOfTheDeepSea\n"},
                    ShadeCase{"NegativeByName", -2, "  Shade = shPaleGoldenrodOfLateSummer\n"},
                    ShadeCase{"NumberWithoutName", 7, "  Shade = 7\n"},
                    ShadeCase{"DefaultNotStored", 0, ""}),
    CaseName());

// Tries each length from 0 up to one byte less than the whole, so the stream breaks off once
// inside every count, name and value. The full length is left out because it reads without error.
TEST_F(ComponentStream, EveryCutOfABinaryStreamIsAReadError) {
    const std::string bytes = binaryOf(*readText(handWritten));
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        // A new window for each cut, since a failed read can leave components behind whose names
        // would clash in the next one.
        TTestWindow window;
        TMemoryStream stream(bytes.substr(0, length));
        EXPECT_THROW(TReader(stream).ReadRootComponent(window), EReadError) << length;
    }
}

// The lengths 15 and 5 are spelled out because the literals contain zero bytes. Counts are stored
// low byte first: 0B 00 00 00 is 11, the number of letters in TTestWindow.
TEST_F(ComponentStream, CountBeyondTheBytesPresentFailsWithoutAllocating) {
    // Signature, class name, name "W", then a property whose name claims
    // nearly 4 GiB.
    const std::string bytes = std::string("KCS1") + std::string("\x0B\0\0\0TTestWindow", 15) +
                              std::string("\x01\0\0\0W", 5) + std::string("\xF0\xFF\xFF\xFF", 4);
    TTestWindow window;
    TMemoryStream stream(bytes);
    try {
        TReader(stream).ReadRootComponent(window);
        FAIL() << "no error";
    } catch (const EReadError& error) {
        // F0 FF FF FF is 0xFFFFFFF0, or 4294967280, and nothing follows it. The count has to be
        // compared with the bytes left before any buffer of that size is requested. The path is
        // only W because the property's name was never read.
        EXPECT_EQ(error.Message(), "W: Stream read error: 4294967280 bytes counted, 0 present");
    }
}

TEST_F(ComponentStream, BinaryToTextRejectsDamagedStreams) {
    // Differs from the signature KCS1 in the last byte alone, so all four bytes must be compared.
    TMemoryStream notAStream("KCS2");
    EXPECT_THROW(ObjectBinaryToText(notAStream), EReadError);
    const std::string bytes = binaryOf(*readText(handWritten));
    // Steps of 7 take a sample of the cuts, starting with the empty stream. The converter reads
    // the binary form without a window to fill, so it needs this check as well as the component
    // reader.
    for (std::size_t length = 0; length < bytes.size(); length += 7) {
        TMemoryStream cut(bytes.substr(0, length));
        EXPECT_THROW(ObjectBinaryToText(cut), EReadError) << length;
    }
}

} // namespace
