// The controls of tests/support/ControlsApp.cpp in a GTK 3 window, for the
// UI-element commands to work through GTK's accessibility bridge: a "Save"
// button that counts its presses, a "Search" entry, an "Enable sync" check
// box, "Small" and "Large" radio buttons, a "Volume" scale (0–100), a label
// reading "Status: idle", a "Later" button shown one second after start, a
// menu bar (File > Save…, a disabled Export, Recent > a, b), a "Clicks"
// area counting the mouse presses it gets (a double click counts two) and a
// scrolled area named "Lines". Every change is written, as JSON, to the file
// named by the first argument (atomically), in the Qt application's format,
// with where the scrolled area ends ("scrollEnd") and whether the main window
// has the focus ("active"). A second argument adds that many buttons "Item 1"
// … "Item N"; a third opens that many more plain windows, "Other window 1" …
// "Other window N". With QIVRA_TEST_FOCUS_SEARCH set, the entry starts with
// the keyboard focus.
#include <gtk/gtk.h>

#include <cmath>
#include <cstdlib>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>

namespace {

struct Controls {
    std::string output;
    int saves = 0, menuSaves = 0, clicks = 0;
    std::string recent;
    GtkWidget *window = nullptr, *search = nullptr, *sync = nullptr, *small = nullptr,
              *volume = nullptr, *later = nullptr, *scrolled = nullptr;
};

void write(Controls* controls) {
    GtkAdjustment* scroll =
        gtk_scrolled_window_get_vadjustment(GTK_SCROLLED_WINDOW(controls->scrolled));
    const nlohmann::json state{
        {"saves", controls->saves},
        {"menuSaves", controls->menuSaves},
        {"recent", controls->recent},
        {"clicks", controls->clicks},
        {"scrolled", static_cast<int>(std::lround(gtk_adjustment_get_value(scroll)))},
        {"scrollEnd", static_cast<int>(std::lround(gtk_adjustment_get_upper(scroll) -
                                                   gtk_adjustment_get_page_size(scroll)))},
        {"search", gtk_entry_get_text(GTK_ENTRY(controls->search))},
        {"sync", gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(controls->sync)) != FALSE},
        {"radio",
         gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(controls->small)) ? "Small" : "Large"},
        {"volume", static_cast<int>(std::lround(gtk_range_get_value(GTK_RANGE(controls->volume))))},
        {"later", gtk_widget_get_visible(controls->later) != FALSE},
        {"active", gtk_window_is_active(GTK_WINDOW(controls->window)) != FALSE}};
    const std::string text = state.dump();
    // g_file_set_contents writes a temporary file and renames it over the old one.
    g_file_set_contents(controls->output.c_str(), text.c_str(), static_cast<gssize>(text.size()),
                        nullptr);
}

void written(GtkWidget*, gpointer controls) {
    write(static_cast<Controls*>(controls));
}

void named(GtkWidget* widget, const char* name) {
    atk_object_set_name(gtk_widget_get_accessible(widget), name);
}

GtkWidget* menuItem(GtkWidget* menu, const char* label) {
    GtkWidget* item = gtk_menu_item_new_with_label(label);
    gtk_menu_shell_append(GTK_MENU_SHELL(menu), item);
    return item;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: qivra-test-gtk-controls OUTPUT [EXTRA-BUTTONS [EXTRA-WINDOWS]]\n";
        return 2;
    }
    gtk_init(&argc, &argv);
    static Controls controls;
    controls.output = argv[1];

    GtkWidget* window = controls.window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window), "Qivra test controls");
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
    GtkWidget* column = gtk_box_new(GTK_ORIENTATION_VERTICAL, 4);
    gtk_container_add(GTK_CONTAINER(window), column);

    GtkWidget* bar = gtk_menu_bar_new();
    GtkWidget* file = gtk_menu_new();
    gtk_menu_item_set_submenu(GTK_MENU_ITEM(menuItem(bar, "File")), file);
    g_signal_connect(menuItem(file, "Save\u2026"), "activate",
                     G_CALLBACK(+[](GtkWidget*, gpointer) {
                         ++controls.menuSaves;
                         write(&controls);
                     }),
                     nullptr);
    gtk_widget_set_sensitive(menuItem(file, "Export"), FALSE);
    GtkWidget* recent = gtk_menu_new();
    gtk_menu_item_set_submenu(GTK_MENU_ITEM(menuItem(file, "Recent")), recent);
    for (const char* name : {"a", "b"})
        g_signal_connect(menuItem(recent, name), "activate",
                         G_CALLBACK(+[](GtkWidget* item, gpointer) {
                             controls.recent = gtk_menu_item_get_label(GTK_MENU_ITEM(item));
                             write(&controls);
                         }),
                         nullptr);
    gtk_box_pack_start(GTK_BOX(column), bar, FALSE, FALSE, 0);

    GtkWidget* save = gtk_button_new_with_label("Save");
    g_signal_connect(save, "clicked", G_CALLBACK(+[](GtkWidget*, gpointer) {
                         ++controls.saves;
                         write(&controls);
                     }),
                     nullptr);
    controls.search = gtk_entry_new();
    named(controls.search, "Search");
    controls.sync = gtk_check_button_new_with_label("Enable sync");
    controls.small = gtk_radio_button_new_with_label(nullptr, "Small");
    GtkWidget* large =
        gtk_radio_button_new_with_label_from_widget(GTK_RADIO_BUTTON(controls.small), "Large");
    controls.volume = gtk_scale_new_with_range(GTK_ORIENTATION_HORIZONTAL, 0, 100, 1);
    gtk_scale_set_digits(GTK_SCALE(controls.volume), 0);
    gtk_widget_set_size_request(controls.volume, 300, -1);
    named(controls.volume, "Volume");
    GtkWidget* status = gtk_label_new("Status: idle");
    controls.later = gtk_button_new_with_label("Later");
    for (GtkWidget* widget :
         {save, controls.search, controls.sync, controls.small, large, controls.volume, status})
        gtk_box_pack_start(GTK_BOX(column), widget, FALSE, FALSE, 0);

    GtkWidget* items = gtk_grid_new();
    const int extra = argc > 2 ? std::atoi(argv[2]) : 0;
    for (int item = 1; item <= extra; ++item) {
        const std::string label = "Item " + std::to_string(item);
        gtk_grid_attach(GTK_GRID(items), gtk_button_new_with_label(label.c_str()), (item - 1) % 25,
                        (item - 1) / 25, 1, 1);
    }
    gtk_box_pack_start(GTK_BOX(column), items, FALSE, FALSE, 0);

    // Side by side, low: the window still fits a quarter of a 1280 × 800 screen.
    GtkWidget* row = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 4);
    GtkWidget* clickArea = gtk_event_box_new();
    GtkWidget* clicksLabel = gtk_label_new("Clicks");
    gtk_widget_set_size_request(clickArea, 150, 30);
    gtk_container_add(GTK_CONTAINER(clickArea), clicksLabel);
    // A double click brings two presses and then a "double" event: the presses count.
    g_signal_connect(clickArea, "button-press-event",
                     G_CALLBACK(+[](GtkWidget*, GdkEventButton* event, gpointer) -> gboolean {
                         if (event->type == GDK_BUTTON_PRESS) {
                             ++controls.clicks;
                             write(&controls);
                         }
                         return TRUE;
                     }),
                     nullptr);
    gtk_box_pack_start(GTK_BOX(row), clickArea, FALSE, FALSE, 0);
    controls.scrolled = gtk_scrolled_window_new(nullptr, nullptr);
    named(controls.scrolled, "Lines");
    std::string lines;
    for (int line = 0; line < 200; ++line)
        lines += "line\n";
    gtk_container_add(GTK_CONTAINER(controls.scrolled), gtk_label_new(lines.c_str()));
    gtk_scrolled_window_set_min_content_height(GTK_SCROLLED_WINDOW(controls.scrolled), 30);
    gtk_scrolled_window_set_max_content_height(GTK_SCROLLED_WINDOW(controls.scrolled), 60);
    gtk_box_pack_start(GTK_BOX(row), controls.scrolled, TRUE, TRUE, 0);
    gtk_box_pack_start(GTK_BOX(column), row, FALSE, FALSE, 0);
    // Last, so that showing it a second after the start moves nothing: the
    // window only grows below. Above the click counter it moved the counter
    // down once the window manager had let the window grow, and a click
    // measured before that missed it.
    gtk_box_pack_start(GTK_BOX(column), controls.later, FALSE, FALSE, 0);

    g_signal_connect(gtk_scrolled_window_get_vadjustment(GTK_SCROLLED_WINDOW(controls.scrolled)),
                     "value-changed", G_CALLBACK(written), &controls);
    g_signal_connect(controls.search, "changed", G_CALLBACK(written), &controls);
    g_signal_connect(controls.sync, "toggled", G_CALLBACK(written), &controls);
    g_signal_connect(controls.small, "toggled", G_CALLBACK(written), &controls);
    g_signal_connect(controls.volume, "value-changed", G_CALLBACK(written), &controls);

    // The adjustment's range is known once the window is laid out.
    g_signal_connect(gtk_scrolled_window_get_vadjustment(GTK_SCROLLED_WINDOW(controls.scrolled)),
                     "changed", G_CALLBACK(written), &controls);
    g_signal_connect(window, "notify::is-active",
                     G_CALLBACK(+[](GObject*, GParamSpec*, gpointer) { write(&controls); }),
                     nullptr);

    const int others = argc > 3 ? std::atoi(argv[3]) : 0;
    for (int other = 1; other <= others; ++other) {
        const std::string title = "Other window " + std::to_string(other);
        GtkWidget* plain = gtk_window_new(GTK_WINDOW_TOPLEVEL);
        gtk_window_set_title(GTK_WINDOW(plain), title.c_str());
        gtk_window_set_default_size(GTK_WINDOW(plain), 240, 80);
        gtk_container_add(GTK_CONTAINER(plain), gtk_label_new(title.c_str()));
        gtk_widget_show_all(plain);
    }
    gtk_widget_show_all(window);
    gtk_widget_hide(controls.later);
    if (std::getenv("QIVRA_TEST_FOCUS_SEARCH")) gtk_widget_grab_focus(controls.search);
    g_timeout_add(
        1000,
        +[](gpointer) -> gboolean {
            gtk_widget_show(controls.later);
            write(&controls);
            return G_SOURCE_REMOVE;
        },
        nullptr);
    gtk_window_present(GTK_WINDOW(window));
    write(&controls);
    gtk_main();
    return 0;
}
