/*
 * Registers the social controllers in this QML module through small wrapper structs. Each struct
 * holds no data: Q_GADGET gives moc a place for the registration macros, QML_FOREIGN points them
 * at the real class, and the last macro settles the name QML sees. A new controller needs its
 * header included here, since QML_FOREIGN requires the complete type, and a wrapper of its own.
 */
#pragma once

#include "app/social/feedback_chat_controller.h"
#include "app/social/feedback_page_controller.h"
#include "app/social/friends_page_controller.h"
#include "app/social/incoming_requests_controller.h"
#include "app/social/invite_time_sheet_controller.h"
#include "app/social/online_client_controller.h"
#include "app/social/player_moderation_controller.h"
#include "app/social/username_sheet_controller.h"

#include <QtQml/qqml.h>
#include <QtQml/qqmlregistration.h>

namespace tolvera {

// The social controllers as types of this module. Each screen creates its own over the online
// client it is given (the app's one, or a test's).
struct OnlineClientControllerForeign {
    // Without a QML name the base cannot be created from QML, yet its registration makes the
    // client property it declares known for the controllers that inherit it.
    Q_GADGET
    QML_FOREIGN(tolvera::OnlineClientController)
    QML_ANONYMOUS
};

// The name is given in full because QML_ELEMENT would use the struct's own,
// FriendsPageControllerForeign.
struct FriendsPageControllerForeign {
    Q_GADGET
    QML_FOREIGN(tolvera::FriendsPageController)
    QML_NAMED_ELEMENT(FriendsPageController)
};

struct IncomingRequestsControllerForeign {
    Q_GADGET
    QML_FOREIGN(tolvera::IncomingRequestsController)
    QML_NAMED_ELEMENT(IncomingRequestsController)
};

struct NotificationsPageControllerForeign {
    Q_GADGET
    QML_FOREIGN(tolvera::NotificationsPageController)
    QML_NAMED_ELEMENT(NotificationsPageController)
};

struct InviteTimeSheetControllerForeign {
    Q_GADGET
    QML_FOREIGN(tolvera::InviteTimeSheetController)
    QML_NAMED_ELEMENT(InviteTimeSheetController)
};

struct PlayerModerationControllerForeign {
    Q_GADGET
    QML_FOREIGN(tolvera::PlayerModerationController)
    QML_NAMED_ELEMENT(PlayerModerationController)
};

struct ModerationNoticeControllerForeign {
    Q_GADGET
    QML_FOREIGN(tolvera::ModerationNoticeController)
    QML_NAMED_ELEMENT(ModerationNoticeController)
};

struct BlockedPlayersControllerForeign {
    Q_GADGET
    QML_FOREIGN(tolvera::BlockedPlayersController)
    QML_NAMED_ELEMENT(BlockedPlayersController)
};

struct UsernameSheetControllerForeign {
    Q_GADGET
    QML_FOREIGN(tolvera::UsernameSheetController)
    QML_NAMED_ELEMENT(UsernameSheetController)
};

struct FeedbackPageControllerForeign {
    Q_GADGET
    QML_FOREIGN(tolvera::FeedbackPageController)
    QML_NAMED_ELEMENT(FeedbackPageController)
};

struct FeedbackChatControllerForeign {
    Q_GADGET
    QML_FOREIGN(tolvera::FeedbackChatController)
    QML_NAMED_ELEMENT(FeedbackChatController)
};

} // namespace tolvera
