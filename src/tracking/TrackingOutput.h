#pragma once
// Tracking output: the position of the tracked object handed to rotator drivers
// through the two local sockets and the file AZEL.DAT.
//
// The tracking line: time, azimuth (mask "###.00"), elevation (mask "-##.00":
// a minus sign for a negative value, never a plus) and the object name, each
// followed by ","; then "*" and the XOR of every character before the "*" as
// two upper-case hexadecimal digits. No line end on the sockets, CR LF in
// AZEL.DAT. Example:
//   21:07:30,123.45,12.34,Moon,*11
// A tracking window that closes sends "Quorvane Tracking Window Closed"
// without line end and without checksum.

#include <QString>

#include <exception>
#include <functional>

class MyIPCSocket;

namespace ObjectPosition {

// "*" and the two-digit upper-case hexadecimal XOR of the text's character codes.
QString Checksum(const QString& text);

// The line for the tracking windows' display texts: the azimuth and elevation
// texts are read by their leading number ("." or "," as decimal separator,
// anything after the number ignored).
QString TrackingLine(const QString& time, const QString& azimuth, const QString& elevation,
                     const QString& name);

// The two below work on the program's channels (GlobalsModule::Sock1, Sock2,
// gAZELdat) and live with that wiring in TrackingHooks.cpp (qx_tracking).
//
// Sends one line to each connected socket of GlobalsModule and, while
// gAZELdat is on, makes it the content of AZEL.DAT in the program's folder.
// Never throws: a failure is shown in a message box.
void TrackFileWrite(const QString& time, const QString& azimuth, const QString& elevation,
                    const QString& name);

// The closing notice of a tracking window, to each connected socket of GlobalsModule.
void SendClosingNotice();

}  // namespace ObjectPosition

// The channels of one tracking line, with what TrackFileWrite needs injected:
// the sockets, the AZEL.DAT switch and folder, and the report of a failure.
class TrackingOutput
{
public:
    static constexpr const char* kClosingNotice = "Quorvane Tracking Window Closed";
    static constexpr const char* kAzelFileName = "AZEL.DAT";

    struct Channels
    {
        MyIPCSocket* sock1 = nullptr;
        MyIPCSocket* sock2 = nullptr;
        bool azelDat = false;
        QString azelFolder;  // the folder that holds AZEL.DAT
    };

    // Shows a failure (the message box of the exception handler).
    using Reporter = std::function<void(const std::exception& failure)>;

    explicit TrackingOutput(Reporter reporter);

    // One tracking line over every open channel. A failing AZEL.DAT write is
    // reported once, and again only after a write has succeeded; no report
    // opens while another report is still showing.
    void write(const Channels& channels, const QString& time, const QString& azimuth,
               const QString& elevation, const QString& name);

    static void sendClosingNotice(MyIPCSocket* sock1, MyIPCSocket* sock2);

private:
    void report(const std::exception& failure);

    Reporter reporter_;
    bool fileFailureShown_ = false;
    bool reportShowing_ = false;
};
