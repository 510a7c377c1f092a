/*
 * Holds the lesson texts as a static Uzbek table and joins them with puzzles on request. entries()
 * walks the table and passes the display texts through qtr(), and lessons() takes those entries
 * and attaches the library's puzzles by theme key. The table is built once and then stays
 * unchanged, while the translated entries are made anew at each call, so callers own what they
 * get.
 */
#include "curriculum.h"

#include "common/language.h"

#include <vector>

namespace tolvera::Curriculum {

namespace {

// One row of the table. The pointers refer to string literals, which live as long as the program,
// so no row owns its texts. Rows are filled by position, and five of the six members are plain C
// strings: two swapped texts would still compile.
struct SourceEntry {
    // Key into PuzzleLibrary::lessonPuzzles, and later the lesson's id; it is not translated.
    const char* theme;
    const char* title;
    const char* summary;
    const char* explanation;
    // The number of tips differs from row to row, so readers must loop over them.
    std::vector<const char*> tips;
    // An identifier handed on unchanged, not a text for the localiser.
    const char* systemImage;
};

// Uzbek source texts; every one is passed through the localiser when the table is built.
const std::vector<SourceEntry>& sourceEntries()
{
    // Row order is teaching order, since both entries() and lessons() keep it. A new theme needs a
    // row here and a non-empty puzzle list under the same key; without the puzzles it shows up in
    // entries() but not in lessons(). The rows hold only the Uzbek source, so the table can stay
    // static when the language changes.
    static const std::vector<SourceEntry> table = {
        {"mateIn1", "Bir yurişda mat",
         "Şohni bir yurişda mat qilişni örganing",
         "Mat — öyinning maqsadi. Şohga şoh berilgan va u heç qayerga qoça olmasa, himoya qilib bölmasa va hujum qilayotgan figurani ura olmasa, bu mat. Har bir pozitsiyada avval raqib şohining qoçiş kataklarini sanang.",
         {"Avval barça şoh beriş yurişlarini körib çiqing", "Şohning atrofidagi böş kataklarni tekşiring", "Farzin şohga yaqin joydan şoh bersa, köpinça mat böladi"},
         "crown.fill"},
        {"hangingPiece", "Himoyasiz figuralar",
         "Raqib e'tibordan qoldirgan figuralarni toping",
         "Himoyasiz figura — heç narsa himoya qilmayotgan figura. Har yurişdan oldin sörang: raqibning qaysi figurasi himoyasiz? Mening qaysi figuram himoyasiz? Köpçilik partiyalar şunday sodda xatolar bilan hal böladi.",
         {"Har bir yurişdan oldin raqib figuralarini sanab çiqing", "Himoyasiz figurani ursangiz, avval javob zarbasi bor-yöqligini tekşiring"},
         "exclamationmark.triangle.fill"},
        {"fork", "Vilka",
         "Bir yuriş bilan ikkita figuraga hujum qiling",
         "Vilka — bitta figura bir vaqtning özida ikki yoki undan köp figuraga hujum qilişi. Raqib faqat bittasini himoya qila oladi, ikkinçisini siz olasiz. Ot vilkalari eng xavfli: ot boşqa figuralar ustidan sakraydi.",
         {"Otning sakraş joylarini tekşiring: şoh va farzin yoki rux bir vaqtda hujum ostida qoladimi?", "Şohga şoh berib turib vilka qiliş eng kuçli usul", "Piyoda ham ikki figuraga vilka qila oladi"},
         "arrow.triangle.branch"},
        {"pin", "Boğlaş",
         "Figurani orqasidagi qimmatroq figura tufayli qimirlata olmaydigan qiling",
         "Boğlaş — hujum qilinayotgan figura orqasida undan qimmatroq figura (köpinça şoh) turgan holat. Boğlangan figura yursa, orqasidagisi urilib qoladi. Şoh orqasida bölsa, figura umuman yura olmaydi.",
         {"Fil va rux boğlaşning asosiy qurollari", "Boğlangan figuraga yana hujum qiling: u qoçib qutula olmaydi", "Özingizning şohingiz bilan bir çiziqda turgan figuralarni kuzating"},
         "pin.fill"},
        {"backRankMate", "Oxirgi gorizontal böyiça mat",
         "Şoh öz piyodalari orqasida qolib ketganda",
         "Şoh rokirovkadan keyin öz piyodalari orqasida turadi. Agar piyodalar harakatlanmagan bölsa, şoh qoçolmaydi. Bunda rux yoki farzinning bitta şohi mat böladi. Şuning uçun öz şohingizga ham «darça» qoldiring.",
         {"Raqibning oxirgi gorizontalidagi himoyaçilarni tekşiring", "Rux almaştirişni taklif qilib, himoyaçini çalğiting", "Özingizning şohingizga h3 yoki h6 katagini oçib qöying"},
         "square.stack.3d.down.right.fill"},
        {"skewer", "Şiş",
         "Qimmat figurani surib, orqasidagisini oling",
         "Şiş boğlaşning teskarisi: oldinda qimmatroq figura (masalan şoh yoki farzin) turadi. U yon berib çekinişga majbur böladi, orqasidagi figura esa hujum ostida qoladi va olinadi.",
         {"Uzoq masofali figuralar (fil, rux, farzin) bilan qidiring", "Şoh oldinda bölsa, şiş majburiy böladi"},
         "arrow.right.to.line"},
        {"discoveredAttack", "Oçiq hujum",
         "Figurani surib, orqasidagisining hujumini oçing",
         "Bir figura yursa, orqasidagi uzoq masofali figura (fil, rux, farzin) hujumga ötadi. Yurgan figura özi ham tahdid qilsa, raqib ikki tahdidga birdaniga javob bera olmaydi. Eng kuçli variant: oçiq hujum bilan birga şoh beriş.",
         {"Öz fil, rux yoki farzinlaringiz orqasidagi figuralarga qarang", "Yurayotgan figura boşqa figuraga hujum qilsa, ikki tahdid böladi"},
         "eye.fill"},
        {"promotion", "Piyoda almaştiriş",
         "Piyodani oxirgi gorizontalga olib çiqing",
         "Piyoda oxirgi gorizontalga yetsa, farzin, rux, fil yoki otga aylanadi. Odatda farzin tanlanadi, lekin ba'zan ot yoki rux yaxşiroq: masalan pat bölib qolmasligi uçun yoki şoh berib vilka qiliş uçun.",
         {"Ötuvçi piyodani töxtatiş yoki qöllab-quvvatlaşni öylang", "Faqat farzin emas, otga almaştirişni ham tekşiring"},
         "arrow.up.circle.fill"},
        {"mateIn2", "Ikki yurişda mat",
         "Mat tomon ikki bosqiçli hujum",
         "Ikki yurişli mat — birinçi yuriş raqibni majburlaydi, ikkinçisi mat qiladi. Odatda birinçi yuriş şoh beradi yoki şohning qoçiş yölini yopadi. Raqibning barça javoblarini hisoblang.",
         {"Birinçi yuriş uçun şoh berişlarni sinab köring", "Raqibning eng yaxşi javobi ham mat bilan tugaşini tekşiring", "Tinç yuriş (şoh bermaydigan) ham ğolib bölişi mumkin"},
         "2.circle.fill"},
        {"deflection", "Çalğitiş",
         "Himoyaçini öz vazifasidan uzoqlaştiring",
         "Biror figura muhim vazifani bajaryapti: şohni yoki boşqa figurani himoya qilyapti. Uni boşqa joyga çaqirsangiz (odatda qurbonlik bilan), himoya buziladi va asosiy maqsadga erişasiz.",
         {"Raqib figuralari qanday vazifalarni bajarayotganini toping", "Himoyaçini urişga yoki şoh berişga majbur qiling"},
         "arrow.uturn.right.circle.fill"},
        {"doubleCheck", "Qöş şoh",
         "Şohga ikki figura bir vaqtda şoh beradi",
         "Qöş şohdan faqat şoh yurib qutulişi mumkin: bir figurani urib yoki yölga qöyib bölmaydi, çunki ikkita tahdid bor. Bu köpinça oçiq hujum natijasida çiqadi va mat bilan tugaydi.",
         {"Oçiq hujum paytida yurgan figura ham şoh bersa, qöş şoh böladi", "Raqib şohining qoçiş kataklarini sanab oling"},
         "exclamationmark.2"},
        {"trappedPiece", "Tuzoqqa tuşgan figura",
         "Qoçib qutula olmaydigan figurani yutib oling",
         "Ba'zan figura hujum ostida qoladi, lekin heç bir xavfsiz katakka yura olmaydi. Yaxşi himoyalangan joyga ham borolmasa, u yöqoladi. Şuning uçun figurangiz «çuqur» hududga kirib ketayotganida qoçiş yölini tekşiring.",
         {"Figuraning barça yuriş kataklarini körib çiqing", "Avval qoçiş yöllarini yoping, keyin hujum qiling"},
         "lock.fill"},
    };
    return table;
}

} // namespace

QList<Entry> entries()
{
    QList<Entry> list;
    for (const SourceEntry& source : sourceEntries()) {
        Entry entry;
        // The theme and the image name skip qtr(): lessons() looks the theme up in the library,
        // and a translated key would find nothing there.
        entry.theme = QString::fromUtf8(source.theme);
        entry.title = qtr(source.title);
        entry.summary = qtr(source.summary);
        entry.explanation = qtr(source.explanation);
        for (const char* tip : source.tips)
            entry.tips << qtr(tip);
        entry.systemImage = QString::fromUtf8(source.systemImage);
        // The entry is made anew in the next round, so its strings can be moved out here.
        list.push_back(std::move(entry));
    }
    return list;
}

// Walks the curriculum, not the library, so the result keeps teaching order, and puzzles under a
// theme the table does not know are left out. With puzzles for fork and mateIn1 alone, the list is
// mateIn1, then fork.
QList<Lesson> lessons(const PuzzleLibrary& library)
{
    QList<Lesson> list;
    // The temporary list lives until the loop ends, so the references into it stay valid.
    for (Entry& entry : entries()) {
        const auto it = library.lessonPuzzles.constFind(entry.theme);
        // A theme gives no lesson when its key is missing or its list is empty, so each returned
        // lesson has at least one puzzle.
        if (it == library.lessonPuzzles.cend() || it->isEmpty())
            continue;
        // The fields follow the order of Lesson, where the theme becomes the id. The puzzle QList
        // is implicitly shared, so this copy is cheap and the lesson does not depend on the
        // library afterwards.
        list.push_back(Lesson{entry.theme, entry.title, entry.summary, entry.explanation, entry.tips,
                              entry.systemImage, *it});
    }
    return list;
}

} // namespace tolvera::Curriculum
