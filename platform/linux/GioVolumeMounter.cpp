#include "platform/linux/GioVolumeMounter.h"

#include <gio/gio.h>

#include <cerrno>
#include <stop_token>

namespace qivra::platform {

namespace {

void answerPasswordRequest(GMountOperation* operation, const char*, const char*,
                           const char* defaultDomain, GAskPasswordFlags flags, gpointer data) {
    auto& answers = *static_cast<GioVolumeMounter::Answers*>(data);
    // Asked again: the first answer was refused, and asking the same again would loop.
    if (++answers.passwordRequests > 1) {
        g_mount_operation_reply(operation, G_MOUNT_OPERATION_ABORTED);
        return;
    }
    if ((flags & G_ASK_PASSWORD_NEED_PASSWORD) != 0 && !answers.password &&
        (flags & G_ASK_PASSWORD_ANONYMOUS_SUPPORTED) == 0) {
        answers.lackedPassword = true;
        g_mount_operation_reply(operation, G_MOUNT_OPERATION_ABORTED);
        return;
    }
    if (!answers.user && !answers.password && (flags & G_ASK_PASSWORD_ANONYMOUS_SUPPORTED) != 0)
        g_mount_operation_set_anonymous(operation, TRUE);
    if (answers.user) g_mount_operation_set_username(operation, answers.user->c_str());
    if (defaultDomain != nullptr) g_mount_operation_set_domain(operation, defaultDomain);
    if (answers.password) g_mount_operation_set_password(operation, answers.password->c_str());
    g_mount_operation_set_password_save(operation, G_PASSWORD_SAVE_NEVER);
    g_mount_operation_reply(operation, G_MOUNT_OPERATION_HANDLED);
}

// Questions (an unknown certificate, a choice of share) are the user's to
// answer: the mount ends instead.
void refuseQuestion(GMountOperation* operation, const char*, const char**, gpointer) {
    g_mount_operation_reply(operation, G_MOUNT_OPERATION_ABORTED);
}

int errorNumber(const GError* error) {
    if (error->domain != G_IO_ERROR) return EIO;
    switch (error->code) {
        case G_IO_ERROR_CANCELLED:
        case G_IO_ERROR_FAILED_HANDLED:
            return MountOutcome::cancelled;
        case G_IO_ERROR_NOT_FOUND:
            return ENOENT;
        case G_IO_ERROR_EXISTS:
            return EEXIST;
        case G_IO_ERROR_PERMISSION_DENIED:
            return EACCES;
        case G_IO_ERROR_NOT_SUPPORTED:
            return ENOTSUP;
        case G_IO_ERROR_INVALID_ARGUMENT:
        case G_IO_ERROR_INVALID_FILENAME:
            return EINVAL;
        case G_IO_ERROR_BUSY:
            return EBUSY;
        case G_IO_ERROR_TIMED_OUT:
            return ETIMEDOUT;
        case G_IO_ERROR_HOST_NOT_FOUND:
        case G_IO_ERROR_HOST_UNREACHABLE:
            return EHOSTUNREACH;
        case G_IO_ERROR_NETWORK_UNREACHABLE:
            return ENETUNREACH;
        case G_IO_ERROR_CONNECTION_REFUSED:
            return ECONNREFUSED;
        default:
            return EIO;
    }
}

struct Pending {
    bool done = false;
    GError* error = nullptr;
};

void mounted(GObject* file, GAsyncResult* result, gpointer data) {
    auto& pending = *static_cast<Pending*>(data);
    g_file_mount_enclosing_volume_finish(G_FILE(file), result, &pending.error);
    pending.done = true;
}

}  // namespace

GMountOperation* GioVolumeMounter::makeOperation(Answers& answers) {
    GMountOperation* operation = g_mount_operation_new();
    g_signal_connect(operation, "ask-password", G_CALLBACK(answerPasswordRequest), &answers);
    g_signal_connect(operation, "ask-question", G_CALLBACK(refuseQuestion), nullptr);
    return operation;
}

MountOutcome GioVolumeMounter::mount(const std::string& url, const std::optional<std::string>& user,
                                     const std::optional<std::string>& password,
                                     std::stop_token stop) {
    GMainContext* context = g_main_context_new();
    g_main_context_push_thread_default(context);
    Answers answers{user, password};
    GMountOperation* operation = makeOperation(answers);
    GCancellable* cancellable = g_cancellable_new();
    GFile* file = g_file_new_for_uri(url.c_str());
    Pending pending;
    {
        const std::stop_callback onStop(stop, [cancellable] { g_cancellable_cancel(cancellable); });
        g_file_mount_enclosing_volume(file, G_MOUNT_MOUNT_NONE, operation, cancellable, mounted,
                                      &pending);
        while (!pending.done)
            g_main_context_iteration(context, TRUE);
    }
    MountOutcome outcome;
    if (pending.error != nullptr &&
        !g_error_matches(pending.error, G_IO_ERROR, G_IO_ERROR_ALREADY_MOUNTED)) {
        outcome.status = answers.lackedPassword ? EACCES : errorNumber(pending.error);
    } else if (GMount* where = g_file_find_enclosing_mount(file, nullptr, nullptr)) {
        GFile* root = g_mount_get_root(where);
        if (char* path = g_file_get_path(root)) {
            outcome.mountPoints.emplace_back(path);
            g_free(path);
        }
        g_object_unref(root);
        g_object_unref(where);
    }
    if (pending.error != nullptr) g_error_free(pending.error);
    g_object_unref(file);
    g_object_unref(cancellable);
    g_object_unref(operation);
    g_main_context_pop_thread_default(context);
    g_main_context_unref(context);
    return outcome;
}

}  // namespace qivra::platform
