// SPDX-License-Identifier: GPL-3.0-or-later
// Hostile or damaged input, and saves that fail: the program must neither crash nor lose work.
#include "casename.h"
#include "project/atomicfile.h"
#include "project/project.h"
#include "projectfixtures.h"
#include "testsupport.h"
#include "xml/xmldocument.h"

#include <csignal>
#include <cstring>
#include <filesystem>
#include <grp.h>
#include <gtest/gtest.h>
#include <ios>
#include <map>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vantrel {
namespace {

namespace fs = std::filesystem;

// The opening of a project file, ending in CR LF, on which most of the hostile inputs below are
// built.
const std::string kHead = "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n";

struct AttackCase {
    const char* name;
    // Builds the input when the case runs, so the large inputs exist only during their own case.
    std::string (*bytes)();
    /// Expected caption of the first element when the file is read; nullptr when it must fail.
    const char* caption;
};

std::string billionLaughs()
{
    // Each entity holds ten of the one before: expanded, &lol9; would be 10^9 bytes.
    std::string doctype = "<!DOCTYPE lolz [<!ENTITY lol0 \"lol\">";
    for (int i = 1; i <= 9; ++i) {
        doctype += "<!ENTITY lol" + std::to_string(i) + " \"";
        for (int k = 0; k < 10; ++k)
            doctype += "&lol" + std::to_string(i - 1) + ";";
        doctype += "\">";
    }
    // The expected caption is the text "&lol9;" itself, so the reader keeps the entity reference
    // as it is and expands nothing.
    return kHead + doctype +
           "]><vorazoda><element id=\"1\"><caption>&lol9;</caption>"
           "</element></vorazoda>";
}

std::string externalEntity()
{
    // The entity is declared as an external SYSTEM reference; the expected caption is the
    // reference text itself.
    return kHead + "<!DOCTYPE x [<!ENTITY xxe SYSTEM \"file:///etc/passwd\">]>"
                   "<vorazoda><element id=\"1\"><caption>&xxe;</caption></element></vorazoda>";
}

std::string deepNesting()
{
    std::string s = kHead + "<vorazoda><element id=\"1\"><caption>deep</caption>";
    // 100000 nested elements follow the caption inside one element; the caption before them must
    // still be read.
    for (int i = 0; i < 100000; ++i)
        s += "<n>";
    for (int i = 0; i < 100000; ++i)
        s += "</n>";
    return s + "</element></vorazoda>";
}

std::string hugeAttribute()
{
    // 64u << 20 is 64 MiB of attribute text the reader has no use for; the caption after it must
    // still be read.
    return kHead + "<vorazoda><element id=\"1\" pad=\"" + std::string(64u << 20, 'x') +
           "\"><caption>big</caption></element></vorazoda>";
}

std::string invalidUtf8()
{
    // Several byte sequences that are not valid UTF-8 sit among ASCII letters; the case below
    // lists the caption they must turn into.
    return kHead + "<vorazoda><element id=\"1\"><caption>a\xFF\xFE\xC3(b\xED\xA0\x80</caption>"
                   "</element></vorazoda>";
}

std::string emptyFile()
{
    return "";
}
std::string onlyBom()
{
    return "\xEF\xBB\xBF";
}
std::string unclosed()
{
    // Ends in the middle of a caption, with no closing tags.
    return kHead + "<vorazoda><element id=\"1\"><caption>x";
}

class HostileInput : public testing::TestWithParam<AttackCase> {};

TEST_P(HostileInput, IsReadSafelyOrRefusedWithAMessage)
{
    const auto& c = GetParam();
    const std::string bytes = c.bytes();
    // A null caption means the input must be refused with FileError, not with any other exception.
    if (!c.caption) {
        EXPECT_THROW(Project::openBytes(bytes, "attack.pathway"), FileError);
        return;
    }
    auto p = Project::openBytes(bytes, "attack.pathway");
    ASSERT_EQ(p->elements().count(), 1);
    EXPECT_EQ(p->elements().elements(0).caption(), c.caption);
    // Saving keeps the caption's bytes as they were.
    auto again = Project::openBytes(p->toFileBytes(), "again.pathway");
    EXPECT_EQ(again->elements().elements(0).caption(), c.caption);
}

INSTANTIATE_TEST_SUITE_P(Attacks, HostileInput,
                         testing::Values(AttackCase{"BillionLaughs", billionLaughs, "&lol9;"},
                                         AttackCase{"ExternalEntity", externalEntity, "&xxe;"},
                                         AttackCase{"DeepNesting", deepNesting, "deep"},
                                         AttackCase{"HugeAttribute", hugeAttribute, "big"},
                                         // Bytes that are not UTF-8 are replaced, so a save
                                         // stays a file every XML reader takes.
                                         AttackCase{"InvalidUtf8", invalidUtf8,
                                                    "a\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD(b"
                                                    "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
                                         AttackCase{"EmptyFile", emptyFile, nullptr},
                                         AttackCase{"OnlyByteOrderMark", onlyBom, nullptr},
                                         AttackCase{"Unclosed", unclosed, nullptr}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(HostileInput, EveryTruncationOfAValidFileIsReadOrRefused)
{
    // Cuts a valid file at every length from 0 up to its full size.
    const std::string full = test::makeConditionProject()->toFileBytes();
    int refused = 0;
    // Each prefix must either open and save again or throw FileError or ConversionError; any other
    // exception or a crash fails the test.
    for (std::size_t n = 0; n <= full.size(); ++n) {
        try {
            auto p = Project::openBytes(std::string_view(full).substr(0, n), "cut.pathway");
            p->toFileBytes();
        } catch (const FileError&) {
            ++refused;
        } catch (const ConversionError&) {
            ++refused; // a colour name cut short
        }
    }
    // At least one prefix must be refused, so the loop is not only reading whole files.
    EXPECT_GT(refused, 0);
    EXPECT_NO_THROW(Project::openBytes(full, "full.pathway"));
}

TEST(HostileInput, TooLargeFileIsRefusedBeforeReading)
{
    test::TempDir dir;
    const auto path = dir.file("huge.pathway");
    {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        // A sparse file: large on paper, no disk space used.
        ASSERT_EQ(::ftruncate(fileno(f), static_cast<off_t>(XmlDocument::MaxFileSize) + 1), 0);
        std::fclose(f);
    }
    try {
        Project::open(path.string());
        FAIL();
    } catch (const FileError& e) {
        // Only the "larger than" part of the message is checked.
        EXPECT_NE(std::string(e.what()).find("larger than"), std::string::npos) << e.what();
    }
}

TEST(HostileInput, MoreElementsOrScenariosThanMemoryAllowsAreRefused)
{
    // Many tipping-time columns make every element expensive; the reader stops early.
    std::string manyColumns = kHead + "<vorazoda><pathwaytype>timebased</pathwaytype>"
                                      "<tippingvaluescount>1000</tippingvaluescount>";
    // With 1000 columns per element the element limit is MaxTippingYearCells / 1000, and the loop
    // writes limit + 1 elements: were the cell limit 50000, limit would be 50 and 51 elements are
    // written.
    const std::size_t limit = XmlDocument::MaxTippingYearCells / 1000;
    for (std::size_t i = 0; i <= limit; ++i)
        manyColumns += "<element id=\"1\"/>";
    manyColumns += "</vorazoda>";
    try {
        Project::openBytes(manyColumns, "columns.pathway");
        FAIL();
    } catch (const FileError& e) {
        // The elements all repeat ID 1; the message must be about their count.
        EXPECT_NE(std::string(e.what()).find("more than " + std::to_string(limit) + " elements"),
                  std::string::npos)
            << e.what();
    }

    std::string manyScenarios = kHead + "<scenarios><beginyear>0</beginyear>"
                                        "<endyear>9999</endyear>";
    // The timeframe 0 to 9999 has 10000 year rows, so scenarioLimit + 1 scenarios hold more cells
    // than MaxScenarioCells allows.
    const std::size_t scenarioLimit = XmlDocument::MaxScenarioCells / 10000;
    for (std::size_t i = 0; i <= scenarioLimit; ++i)
        manyScenarios += "<scenario/>";
    manyScenarios += "</scenarios>";
    EXPECT_THROW(Project::openBytes(manyScenarios, "scenarios.pathway"), FileError);
}

// --- Saving and opening files ------------------------------------------------------------------

constexpr uid_t kNobody = 65534;
// All five bits that dirtyFlags sets when every flag is on.
constexpr int kAllFlags = 0b11111;

/// The five unsaved-changes flags, one bit each.
int dirtyFlags(const Project& p)
{
    // Bit 0 is the elements, 1 the scenarios, 2 the graph settings, 3 the action grid, 4 the
    // benefits: only scenarios and benefits dirty gives 0b10010, which is 18.
    return int(p.elements().isDirty()) | int(p.scenarios().scenarioIsDirty()) << 1 |
           int(p.graphicsSettingIsDirty()) << 2 | int(p.actionGridIsDirty()) << 3 |
           int(p.benefits().isDirty()) << 4;
}

class SafeSave : public testing::Test {
protected:
    void SetUp() override
    {
        target = dir.file("project.pathway");
        test::writeFile(target, oldBytes);
        ::chmod(target.c_str(), 0640);
        // Each case starts with oldBytes in the target at mode 0640 and all five flags set, so a
        // save must clear all of them and a refusal must leave all of them set.
        project = test::makeConditionProject();
        project->elements().setIsDirty(true);
        project->scenarios().setScenarioIsDirty(true);
        project->setGraphicsSettingIsDirty(true);
        project->setActionGridIsDirty(true);
        project->benefits().setIsDirty(true);
    }
    // Cases may leave the folder read-only; it must still be removable.
    void TearDown() override { ::chmod(dir.path().c_str(), 0700); }

    /// Files in the folder other than the target (temporary files left behind).
    std::vector<std::string> strayFiles() const
    {
        // Lists names only; the tests compare them with the names they expect to find.
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir.path()))
            if (entry.path() != target)
                names.push_back(entry.path().filename().string());
        return names;
    }

    test::TempDir dir;
    fs::path target;
    const std::string oldBytes = "the previous version of the project";
    std::unique_ptr<Project> project;
};

/// What the checks see of a file; the inode only tells hard links apart.
struct FileState {
    ino_t inode = 0;
    mode_t mode = 0;
    uid_t owner = 0;
    gid_t group = 0;
    nlink_t links = 0;
    std::string bytes;
    // The inode is left out of the comparison, so a save that puts a new file under the old name
    // still compares equal when mode, owner, group, links and bytes match.
    bool operator==(const FileState& o) const
    {
        return mode == o.mode && owner == o.owner && group == o.group && links == o.links &&
               bytes == o.bytes;
    }
    friend std::ostream& operator<<(std::ostream& out, const FileState& f)
    {
        // Prints the mode in octal and the byte count instead of the bytes, so a failed comparison
        // stays readable.
        return out << "mode " << std::oct << f.mode << std::dec << ", owner " << f.owner << ":"
                   << f.group << ", links " << f.links << ", " << f.bytes.size() << " bytes";
    }
};

std::map<std::string, FileState> snapshot(const fs::path& folder)
{
    std::map<std::string, FileState> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        struct stat st {};
        ::lstat(entry.path().c_str(), &st);
        FileState f{st.st_ino, st.st_mode, st.st_uid, st.st_gid, st.st_nlink, {}};
        if (S_ISREG(st.st_mode))
            f.bytes = test::readFile(entry.path());
        files[entry.path().filename().string()] = f;
    }
    return files;
}

enum class Act { Save, Open };
enum class Who { Anyone, OrdinaryUser, RootOnly };
enum class Outcome { Saved, Refused };

struct FileCase {
    const char* name;
    /// Prepares the folder, which holds the old project `target`; returns the path to act on.
    fs::path (*arrange)(const fs::path& dir, const fs::path& target);
    Act act;
    /// OrdinaryUser: run as an unprivileged user when the tests run as root.
    Who who;
    Outcome outcome;
    /// Files may grow to 1000 bytes only, which the project's bytes exceed.
    bool smallFileLimit = false;
    friend void PrintTo(const FileCase& c, std::ostream* out) { *out << c.name; }
};

/// What the save or open did, as the child process reports it through its exit code.
const char* const kResults[] = {"saved", "refused with the message, flags kept",
                                "refused with another message", "flags wrong afterwards",
                                "could not become an ordinary user"};

// Returns the exit code that indexes kResults: 0 saved or opened, 1 refused with the expected
// message and every flag still set, 2 another message, 3 flags not as they should be.
int attempt(const FileCase& row, Project& project, const std::string& path)
{
    try {
        if (row.act == Act::Open) {
            Project::open(path);
            return 0;
        }
        project.save(path);
        // A save that succeeds must clear all five flags.
        return dirtyFlags(project) == 0 ? 0 : 3;
    } catch (const FileError& e) {
        const std::string what = e.what();
        // A refused save must start with the create message for this path; a refused open must be
        // exactly the not-a-regular-file message.
        const bool expected =
            row.act == Act::Save
                ? what.rfind("Cannot create file \"" + path + "\". ", 0) == 0
                : what == "Cannot open file \"" + path + "\". It is not a regular file.";
        if (!expected) {
            std::fprintf(stderr, "%s\n", what.c_str());
            return 2;
        }
        // A refusal must leave all five flags set, so the unsaved work is still marked unsaved.
        return dirtyFlags(project) == kAllFlags ? 1 : 3;
    }
}

/// Runs the row in a child process, which a save or open that waits forever cannot stall.
std::string runInChild(const FileCase& row, Project& project, const std::string& path, bool drop)
{
    // The child works on its own copy of the process, so dropping the user or limiting file sizes
    // affects only this one case.
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::alarm(10);
        // Groups, then group ID, then user ID: once the user ID is dropped the process could no
        // longer change its groups.
        if (drop &&
            (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
            ::_exit(4);
        if (row.smallFileLimit) {
            // With SIGXFSZ ignored, a write past the 1000-byte limit fails with an error the save
            // sees instead of ending the process.
            std::signal(SIGXFSZ, SIG_IGN);
            const struct rlimit small {
                1000, 1000
            };
            ::setrlimit(RLIMIT_FSIZE, &small);
        }
        ::_exit(attempt(row, project, path));
    }
    int status = 0;
    // A failed fork or wait is reported as "not run", which matches no expected result.
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid)
        return "not run";
    if (WIFSIGNALED(status))
        return std::string("stopped by signal ") + strsignal(WTERMSIG(status));
    const int code = WEXITSTATUS(status);
    // Exit codes 0 to 4 map to kResults; anything else is shown as its number.
    return code < 5 ? kResults[code] : "exit code " + std::to_string(code);
}

void chownTree(const fs::path& folder, uid_t user)
{
    // lchown changes a link itself, not what it points to; the whole folder is given to kNobody so
    // the dropped user acts on it as its owner.
    ASSERT_EQ(::lchown(folder.c_str(), user, user), 0);
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        ASSERT_EQ(::lchown(entry.path().c_str(), user, user), 0);
}

class SafeFile : public SafeSave, public testing::WithParamInterface<FileCase> {};

TEST_P(SafeFile, ChangesOnlyTheSavedFileOrNothing)
{
    const FileCase& row = GetParam();
    const bool root = ::geteuid() == 0;
    if (row.who == Who::RootOnly && !root)
        GTEST_SKIP() << "only root may do this";
    // Privileges are dropped only when running as root; otherwise the test already runs as an
    // ordinary user.
    const bool drop = row.who == Who::OrdinaryUser && root;
    if (drop)
        chownTree(dir.path(), kNobody);
    const fs::path path = row.arrange(dir.path(), target);
    // The snapshot is taken after arranging, so only what the save or open does is compared.
    const auto before = snapshot(dir.path());

    const std::string result = runInChild(row, *project, path.string(), drop);

    const auto after = snapshot(dir.path());
    if (row.outcome == Outcome::Refused) {
        EXPECT_EQ(result, kResults[1]);
        // A refusal must leave every file in the folder as it was, with no temporary file left
        // behind.
        EXPECT_EQ(after, before);
        return;
    }
    EXPECT_EQ(result, kResults[0]);
    // The saved name, and every other name of the same file, hold the new bytes; the file keeps
    // its permissions, owner and links; nothing else appears or changes.
    const std::string name = path.filename().string();
    auto expected = before;
    // Every Saved case acts on an existing file, so the saved name is in the snapshot taken
    // before.
    const auto old = before.find(name);
    ASSERT_NE(old, before.end());
    // Every name sharing the saved file's inode, that is every hard link, must hold the new bytes;
    // this is what the inode in FileState is kept for.
    for (auto& [n, f] : expected)
        if (f.inode == old->second.inode)
            f.bytes = project->toFileBytes();
    EXPECT_EQ(after, expected);
}

fs::path theTarget(const fs::path&, const fs::path& target)
{
    return target;
}

// At 0444 the owner cannot write the file either; root can still save it, an ordinary user cannot.
fs::path readOnlyTarget(const fs::path&, const fs::path& target)
{
    ::chmod(target.c_str(), 0444);
    return target;
}

// At 0555 the folder can be read and entered but no name can be created in it, so only an existing
// file can be written.
fs::path readOnlyFolder(const fs::path& dir, const fs::path& target)
{
    ::chmod(dir.c_str(), 0555);
    return target;
}

const FileCase kFileCases[] = {
    {"PermissionsKept", theTarget, Act::Save, Who::Anyone, Outcome::Saved},
    {"OwnerAndGroupKept",
     [](const fs::path&, const fs::path& target) {
         // Only root may give the file to another owner; otherwise this case is a plain save.
         if (::geteuid() == 0)
             (void)!::chown(target.c_str(), kNobody, kNobody);
         return target;
     },
     Act::Save, Who::Anyone, Outcome::Saved},
    {"ReadOnlyFileNotReplaced", readOnlyTarget, Act::Save, Who::OrdinaryUser, Outcome::Refused},
    {"ReadOnlyFileSavedByRoot", readOnlyTarget, Act::Save, Who::RootOnly, Outcome::Saved},
    {"HardLinkWrittenInPlace",
     [](const fs::path& dir, const fs::path& target) {
         // A second name for the same file: the save must write through it, so both names show the
         // new bytes and the link count stays 2.
         fs::create_hard_link(target, dir / "second.pathway");
         return target;
     },
     Act::Save, Who::Anyone, Outcome::Saved},
    {"LongestNameSavedBack",
     [](const fs::path& dir, const fs::path& target) {
         // 247 letters plus the 8 characters of ".pathway" make a name of exactly 255 bytes.
         const auto path = dir / (std::string(255 - 8, 'n') + ".pathway");
         fs::rename(target, path);
         return path;
     },
     Act::Save, Who::Anyone, Outcome::Saved},
    {"ReadOnlyFolderFileWrittenInPlace", readOnlyFolder, Act::Save, Who::OrdinaryUser,
     Outcome::Saved},
    {"ReadOnlyFolderNewFileRefused",
     [](const fs::path& dir, const fs::path& target) {
         readOnlyFolder(dir, target);
         // The folder is read-only and the name is new, so nothing can be created and the save is
         // refused.
         return dir / "new.pathway";
     },
     Act::Save, Who::OrdinaryUser, Outcome::Refused},
    {"StickyFolderOthersFileWrittenInPlace",
     [](const fs::path& dir, const fs::path& target) {
         // Anyone may write the file, but only its owner may replace it.
         ::chmod(dir.c_str(), 01777);
         (void)!::chown(dir.c_str(), 0, 0);
         (void)!::chown(target.c_str(), 0, 0);
         ::chmod(target.c_str(), 0666);
         // Target and folder now belong to root while the test acts as the ordinary user.
         return target;
     },
     Act::Save, Who::OrdinaryUser, Outcome::Saved},
    {"MissingFolderRefused",
     [](const fs::path& dir, const fs::path&) { return dir / "missing" / "new.pathway"; },
     Act::Save, Who::Anyone, Outcome::Refused},
    {"ParentThatIsAFileRefused",
     [](const fs::path&, const fs::path& target) { return target / "inside.pathway"; }, Act::Save,
     Who::Anyone, Outcome::Refused},
    {"NameTooLongRefused",
     [](const fs::path& dir, const fs::path&) {
         // A 308-byte name, longer than a single name may be, so the save is refused.
         return dir / (std::string(300, 'n') + ".pathway");
     },
     Act::Save, Who::Anyone, Outcome::Refused},
    {"FileSizeLimitMidWriteRefused", theTarget, Act::Save, Who::Anyone, Outcome::Refused, true},
    {"FileSizeLimitMidWriteInPlaceRefused",
     [](const fs::path& dir, const fs::path& target) {
         // With a second name, the save writes into the shared file; when the 1000-byte limit
         // stops the write part way, both names must still hold the old bytes.
         fs::create_hard_link(target, dir / "second.pathway");
         return target;
     },
     Act::Save, Who::Anyone, Outcome::Refused, true},
    {"NamedPipeNotReplaced",
     [](const fs::path& dir, const fs::path&) {
         ::mkfifo((dir / "pipe.pathway").c_str(), 0644);
         // A named pipe at the save path must not be replaced by the save.
         return dir / "pipe.pathway";
     },
     Act::Save, Who::Anyone, Outcome::Refused},
    {"NamedPipeNotWaitedOn",
     [](const fs::path& dir, const fs::path&) {
         ::mkfifo((dir / "pipe.pathway").c_str(), 0644);
         // Opening a named pipe must be refused without waiting for a writer; the child's alarm
         // ends a case that waits.
         return dir / "pipe.pathway";
     },
     Act::Open, Who::Anyone, Outcome::Refused},
};

INSTANTIATE_TEST_SUITE_P(SafeFiles, SafeFile, testing::ValuesIn(kFileCases), test::CaseName{});

TEST_F(SafeSave, SymbolicLinkKeepsPointingAtTheSavedProject)
{
    const auto link = dir.file("link.pathway");
    fs::create_symlink(target, link);
    // The save goes through the link to the file it points to.
    project->save(link.string());
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(test::readFile(target), project->toFileBytes());
    // The link stays a link and no other file appears beside it.
    EXPECT_EQ(strayFiles(), std::vector<std::string>{"link.pathway"});
}

TEST_F(SafeSave, TargetThatIsAFolderFails)
{
    fs::create_directory(dir.file("folder.pathway"));
    const auto path = dir.file("folder.pathway").string();
    try {
        project->save(path);
        FAIL();
    } catch (const FileError& e) {
        // The save is refused with the system's reason for the folder in the way.
        EXPECT_NE(std::string(e.what()).find("Is a directory"), std::string::npos);
    }
    // The unrelated target keeps its old bytes.
    EXPECT_EQ(test::readFile(target), oldBytes);
}

// A streamed write puts the pieces in order and, when the making fails half-way, leaves the
// old file whole and no temporary file behind, written in place or beside it.
TEST_F(SafeSave, StreamedWriteKeepsTheOldFileWhenTheMakingFails)
{
    // 5000 pieces of 1000 bytes, each one letter cycling a to z, make 5000000 bytes sent through
    // the sink in order.
    const auto pieces = [](const ByteSink& sink) {
        for (int i = 0; i < 5000; ++i)
            sink(std::string(1000, static_cast<char>('a' + i % 26)));
    };
    writeFileAtomically(target.string(), pieces);
    // The file must equal producedBytes for the same pieces, which checks both order and
    // completeness.
    EXPECT_EQ(test::readFile(target), producedBytes(pieces));
    // The old bytes are put back before the failing cases.
    test::writeFile(target, oldBytes);

    for (const bool inPlace : {false, true}) {
        // On the second pass a hard link exists, so the save writes in place rather than beside
        // the file.
        if (inPlace)
            fs::create_hard_link(target, dir.file("second.pathway"));
        const auto failing = [](const ByteSink& sink) {
            // 3 << 20 is 3 MiB sent before the throw, so the failure comes after real bytes have
            // been written.
            sink(std::string(3 << 20, 'x'));
            throw std::runtime_error("The drawing ran out of room.");
        };
        EXPECT_THROW(writeFileAtomically(target.string(), failing), std::exception) << inPlace;
        // What the making throws reaches the caller as it was thrown.
        const auto ioFailure = [](const ByteSink& sink) {
            sink("begun");
            throw std::ios_base::failure("The sheet could not be read.");
        };
        if (!inPlace) {
            // The std::ios_base::failure case runs only on the pass without the hard link.
            EXPECT_THROW(writeFileAtomically(target.string(), ioFailure), std::ios_base::failure);
        }
        EXPECT_EQ(test::readFile(target), oldBytes) << inPlace;
        // With the link, second.pathway is the one name expected besides the target; without it,
        // none.
        EXPECT_EQ(strayFiles(), inPlace ? std::vector<std::string>{"second.pathway"}
                                        : std::vector<std::string>{});
    }
}

} // namespace
} // namespace vantrel
