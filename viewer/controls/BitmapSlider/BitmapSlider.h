#pragma once

#include "controls/BitmapSlider/SliderGeometry.h"
#include "controls/BitmapSlider/SliderPicture.h"

#include "platform/controls/Control.h"

#include <cstdint>

// Posted to the slider's parent with WPARAM the slider's control id and LPARAM a position.
enum SliderMessage : uint32_t {
    WM_SLIDER_PRESSED = 0x28D0,  // the left button went down; the position before the press
    WM_SLIDER_MOVING = 0x28D1,   // a drag changed the position; the new position
    WM_SLIDER_MOVED = 0x28D2,    // the left button went up, or a key moved it; the position after
};

// A horizontal slider drawn from pictures: a channel (the track), an optional active channel
// shown left of the thumb, a thumb and an optional active thumb shown while it is dragged;
// each set may be drawn transparently through masks made from a key colour. A transparent
// channel shows the parent's pixels where it has the key colour. Presses, drags and releases
// are told to the parent with the three messages above.
class CBitmapSlider : public platform::Control {
public:
    static constexpr const char16_t* kWindowClass = u"BitmapSlider";
    static constexpr int kDefaultMaximum = 100;
    static constexpr int kDefaultPageSize = 20;

    CBitmapSlider(platform::HWND hwnd, const platform::CreateStruct& create);

    static bool RegisterWindowClass();
    static CBitmapSlider* Create(const platform::Rect& rect, platform::HWND parent, int id, uint32_t style);

    // Id 0 clears the pictures. False when a picture is missing (nothing is kept then). The
    // channel's size becomes the track's size; the window keeps its own size.
    bool SetBitmapChannel(int channelId, int activeId, bool transparent, uint32_t keyColour = kKeyFromPixel,
                          int keyX = 0, int keyY = 0);
    bool SetBitmapThumb(int thumbId, int activeId, bool transparent, uint32_t keyColour = kKeyFromPixel, int keyX = 0,
                        int keyY = 0);

    void SetRange(int minimum, int maximum, bool redraw = false);
    int GetRangeMin() const { return m_geometry.minimum; }
    int GetRangeMax() const { return m_geometry.maximum; }
    // Keeps the position inside the range and answers the thumb centre's x pixel. While the
    // person drags the thumb it stays under the pointer: a position the owner reports meanwhile
    // (the player's frame, told before the drag's seek) would pull it back, and the release
    // would tell that old position.
    int SetPos(int position);
    int GetPos() const { return m_position; }
    // Answers the previous page size.
    int SetPageSize(int size);
    int Pos2Pixel(int position) const { return m_geometry.PositionToPixel(position); }
    // Input is taken only while enabled; disabling ends a drag without a release message.
    void Enable(bool enable);
    bool IsEnabled() const { return m_enabled; }
    void DrawFocusRect(bool draw, bool redraw = false);
    bool IsDragging() const { return m_dragging; }

    // Free space at the track's ends; the thumb is drawn at the top margin.
    void SetMargins(int left, int top, int right);
    // The track's width, for an owner that lays the slider out wider than its channel picture.
    void SetWidth(int width);

protected:
    void OnPaint(platform::DeviceContext& dc) override;
    void OnMouseDown(int button, platform::Point point, uint32_t keys) override;
    void OnMouseUp(int button, platform::Point point, uint32_t keys) override;
    void OnMouseMove(platform::Point point, uint32_t keys) override;
    bool OnKeyDown(uint32_t key, platform::LPARAM flags) override;
    void OnSetFocus(platform::HWND previous) override;
    void OnKillFocus(platform::HWND next) override;
    void OnSize(platform::Size client) override;
    platform::LRESULT OnGetDlgCode(const platform::MSG* msg) override;

private:
    struct PictureSet {
        SliderPicture normal;
        SliderPicture active;
        bool transparent = false;
        bool Loaded() const { return normal.Loaded(); }
    };

    bool LoadSet(int id, int activeId, bool transparent, uint32_t keyColour, platform::Point keyPixel,
                 PictureSet* set) const;
    void Post(uint32_t message, int position) const;
    void DragTo(int x);
    // Puts the thumb at the position, kept inside the range.
    void PlaceThumb(int position);
    // The key's new position; false for a key the slider does not use.
    bool KeyTarget(uint32_t key, int* position) const;
    void PaintBackground(platform::DeviceContext& dc) const;
    void PaintChannel(platform::DeviceContext& dc) const;
    void PaintThumb(platform::DeviceContext& dc) const;

    platform::Rect m_client;
    int m_height = 0;
    SliderGeometry m_geometry;
    int m_position = 0;
    int m_pageSize = kDefaultPageSize;
    int m_marginTop = 0;
    int m_grabOffset = 0;
    PictureSet m_channel;
    PictureSet m_thumb;
    platform::Size m_thumbSize;
    bool m_dragging = false;
    bool m_focused = false;
    bool m_drawFocus = true;
    bool m_enabled = true;
};
