#include "prefs_test_support.h"
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

namespace sl {
namespace {

// Each case runs in a child with its own mount namespace and a small RAM disk, so nothing of it can
// outlive the test. The child writes what went wrong to a pipe; an empty report is a pass.
struct DiskCase {
    const char* name;
    std::string (*run)(const std::string& folder);
};

long FreeBytes(const std::string& folder) {
    struct statvfs st {};
    return ::statvfs(folder.c_str(), &st) == 0 ? static_cast<long>(st.f_bavail * st.f_frsize) : -1;
}

// Takes all but `leave` bytes of the disk.
bool Fill(const std::string& path, long leave) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) return false;
    std::string block(4096, 'x');
    while (FreeBytes(path.substr(0, path.rfind('/'))) > leave)
        if (::write(fd, block.data(), block.size()) <= 0) break;
    ::close(fd);
    return true;
}

std::string OpenStore(const std::string& folder) {
    std::string error;
    if (ProfileStorage::Open(folder, error) != ProfileStorage::Status::Ok) return "cannot open: " + error;
    return {};
}

// With room for the data (not for a growing journal), every frame's save goes through.
std::string RoomForTheDataIsEnough(const std::string& folder) {
    if (auto e = OpenStore(folder); !e.empty()) return e;
    ProfileStore::SetString("Name", "ZR3");
    if (!ProfileStorage::CommitAll()) return "the first commit failed";
    if (!Fill(folder + "/filler", 180 * 1024)) return "cannot fill the disk";
    for (int frame = 1; frame <= 300; ++frame) {
        ProfileStore::SetInt("Counter", frame);
        if (!ProfileStorage::CommitAll()) return "frame " + std::to_string(frame) + " was refused";
    }
    ProfileStorage::Close();
    if (auto e = OpenStore(folder); !e.empty()) return e;
    if (ProfileStore::GetInt("Counter") != 300)
        return "reopened with " + std::to_string(ProfileStore::GetInt("Counter"));
    return {};
}

// A disk with no room at all refuses, says so, keeps the change in memory and saves it once there is room.
std::string AFullDiskIsToldAndRecoveredFrom(const std::string& folder) {
    if (auto e = OpenStore(folder); !e.empty()) return e;
    ProfileStore::SetInt("Money", 1);
    if (!ProfileStorage::CommitAll()) return "the first commit failed";
    if (!Fill(folder + "/filler", 0)) return "cannot fill the disk";
    std::string big(64 * 1024, 'y');
    ProfileStore::SetInt("Money", 5000);
    ProfileStore::SetString("Notes", big);
    if (ProfileStorage::CommitAll()) return "a full disk took a 64 KB commit";
    if (!ProfileStorage::SavingFailing()) return "the failure was not reported";
    if (ProfileStore::GetInt("Money") != 5000) return "the change was lost from memory";
    ::unlink((folder + "/filler").c_str());
    if (!ProfileStorage::CommitAll()) return "still refused once there was room";
    if (ProfileStorage::SavingFailing()) return "still reported as failing";
    ProfileStorage::Close();
    if (auto e = OpenStore(folder); !e.empty()) return e;
    if (ProfileStore::GetInt("Money") != 5000 || ProfileStore::GetString("Notes") != big) return "lost on reopen";
    return {};
}

// A disk too full to open the save for writing: the game starts with the save read, says saving fails,
// and writes again once room is made.
std::string AStartOnAFullDiskReadsTheSave(const std::string& folder) {
    if (auto e = OpenStore(folder); !e.empty()) return e;
    ProfileStore::SetInt("Money", 700);
    PlainPrefs::SetString("PhysicsType", "Arcade");
    ProfileStorage::Close();
    if (!Fill(folder + "/filler", 0)) return "cannot fill the disk";
    if (auto e = OpenStore(folder); !e.empty()) return "refused on a full disk: " + e;
    if (ProfileStore::GetInt("Money") != 700 || PlainPrefs::GetString("PhysicsType") != "Arcade")
        return "the save was not read";
    if (!ProfileStorage::SavingFailing()) return "the player is not told";
    ProfileStore::SetInt("Money", 900);
    if (ProfileStorage::CommitAll()) return "a read-only save took a commit";
    ::unlink((folder + "/filler").c_str());
    if (!ProfileStorage::CommitAll()) return "still refused once there was room";
    ProfileStorage::Close();
    if (auto e = OpenStore(folder); !e.empty()) return e;
    if (ProfileStore::GetInt("Money") != 900) return "lost on reopen";
    return {};
}

class FullDisk : public ::testing::TestWithParam<DiskCase> {};

TEST_P(FullDisk, Saves) {
    ProfileStorage::Close();
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(fds[0]);
        const std::string folder = "/tmp/shiftlight-full-disk";
        ::mkdir(folder.c_str(), 0700);
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=256k,mode=0700") != 0)
            ::_exit(77);
        std::string report = GetParam().run(folder);
        ProfileStorage::Close();
        if (!report.empty() && ::write(fds[1], report.data(), report.size()) < 0) ::_exit(2);
        ::_exit(0);
    }
    ::close(fds[1]);
    std::string report;
    char buf[256];
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) report.append(buf, static_cast<size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << "the child crashed";
    if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "this machine does not let a test mount a small RAM disk";
    EXPECT_EQ(report, "");
}

INSTANTIATE_TEST_SUITE_P(Cases, FullDisk,
                         ::testing::Values(DiskCase{"RoomForTheDataIsEnough", &RoomForTheDataIsEnough},
                                           DiskCase{"AFullDiskIsToldAndRecoveredFrom",
                                                    &AFullDiskIsToldAndRecoveredFrom},
                                           DiskCase{"AStartOnAFullDiskReadsTheSave", &AStartOnAFullDiskReadsTheSave}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sl
