#pragma once
// File permissions that bind a test run as root as they bind a user: while
// a PlainUserRights lives, the calling thread does without the powers that
// pass them by (reading, writing and searching whatever the mode bits say,
// and changing the modes of others' files). Its permitted set is kept, so
// the powers come back when it ends. For a plain user it changes nothing.
// ReadOnlyFolder makes a folder read-only under such rights:
//     qxtest::ReadOnlyFolder readOnly(folder);
//     if (!readOnly.binds()) QSKIP("a read-only folder does not bind this process");
//     ... write into it ...
//     readOnly.release();  // or at its end: the folder writable again, the rights back
//
// Capabilities belong to each thread: only what this thread does is bound.

#include <QDir>
#include <QFile>
#include <QString>

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <memory>

namespace qxtest {

class PlainUserRights {
public:
    enum class Groups { Any, OwnOnly };
    explicit PlainUserRights(Groups groups = Groups::Any)
    {
        header_.version = _LINUX_CAPABILITY_VERSION_3;
        header_.pid = 0;
        if (::syscall(SYS_capget, &header_, saved_) != 0) {
            return;
        }
        __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
        for (const int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER}) {
            lowered[capability / 32].effective &= ~(1u << (capability % 32));
        }
        if (groups == Groups::OwnOnly) {
            lowered[CAP_CHOWN / 32].effective &= ~(1u << (CAP_CHOWN % 32));
        }
        lowered_ = ::syscall(SYS_capset, &header_, lowered) == 0;
    }
    ~PlainUserRights()
    {
        if (lowered_) {
            ::syscall(SYS_capset, &header_, saved_);
        }
    }
    PlainUserRights(const PlainUserRights&) = delete;
    PlainUserRights& operator=(const PlainUserRights&) = delete;

    // Whether a new file can no longer be made in the folder (its mode now
    // binds this thread).
    static bool folderIsReadOnly(const QString& folder)
    {
        const QByteArray probe = QFile::encodeName(QDir(folder).filePath(QStringLiteral(".qx-rights-probe")));
        const int fd = ::open(probe.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            return true;
        }
        ::close(fd);
        ::unlink(probe.constData());
        return false;
    }

private:
    __user_cap_header_struct header_{};
    __user_cap_data_struct saved_[2]{};
    bool lowered_ = false;
};

class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const QString& folder) : folder_(folder), rights_(std::make_unique<PlainUserRights>())
    {
        QFile::setPermissions(folder_, QFile::ReadOwner | QFile::ExeOwner);
        binds_ = PlainUserRights::folderIsReadOnly(folder_);
    }
    ~ReadOnlyFolder() { release(); }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    // Whether a new file can no longer be made there.
    bool binds() const { return binds_; }
    void release()
    {
        if (rights_) {
            rights_.reset();
            QFile::setPermissions(folder_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
    }

private:
    QString folder_;
    std::unique_ptr<PlainUserRights> rights_;
    bool binds_ = false;
};

}  // namespace qxtest
