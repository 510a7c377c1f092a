#pragma once

namespace tolvera {

class DesktopPortal;

// File dialogs: the desktop's own through its portal, in the desktop's language and look; where no
// portal answers, Qt's own dialog, in the interface language. A theme the user chose stays.
// Qt's portal theme reads the desktop's colour scheme with a blocking call as it is made: made with
// the application, it held the first frame for as long as the portal took to answer (a portal
// started on demand takes a second). It is made once the portal has answered the app's own
// asynchronous read of the same setting.
void useDesktopFileDialogs(DesktopPortal& portal);

} // namespace tolvera
