# The mail writer and the mailbox.
set(M2_APP_MAIL
  src/application/mail/mail_sys.cpp
  src/application/mail/mail_view.cpp
  src/application/mail/mailbox.cpp
  src/application/mail/mailbox_screen.cpp)
