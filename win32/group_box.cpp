/*
 * Takes over the painting of a group box by subclassing it: the box asks its parent for colours
 * and brush as a standard control does, then draws the frame, a filled gap in it and the caption,
 * in that order, while messages other than WM_PAINT keep their default handling.
 */
#include "group_box.h"

#include <commctrl.h>

#include <string>

#include "number_field.h"

namespace dunmere {
namespace {

LRESULT CALLBACK GroupBoxProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                              DWORD_PTR) {
  if (message == WM_NCDESTROY) RemoveWindowSubclass(box, GroupBoxProc, 0);
  if (message != WM_PAINT) return DefSubclassProc(box, message, wParam, lParam);
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(box, &paint);
  // The form's handler sets the colours and gives the background's brush.
  const auto background = reinterpret_cast<HBRUSH>(SendMessageW(GetParent(box), WM_CTLCOLORSTATIC,
                                                                reinterpret_cast<WPARAM>(dc),
                                                                reinterpret_cast<LPARAM>(box)));
  // Chosen before measuring, since the frame's top and the gap's width both come from this font.
  SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(box, WM_GETFONT, 0, 0)));
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  RECT frame{};
  GetClientRect(box, &frame);
  // Kept before the frame's top moves down, as the caption still starts at the box's own top.
  const RECT whole = frame;
  // The etched frame runs through the middle of the caption's line.
  frame.top += metrics.tmHeight / 2 - 1;
  DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
  const std::wstring caption = WindowText(box);
  SIZE size{};
  GetTextExtentPoint32W(dc, caption.c_str(), static_cast<int>(caption.size()), &size);
  // One pixel wider than the caption on each side: a caption 40 wide covers 7 to 47, the gap 6 to
  // 48.
  RECT behind{whole.left + 6, whole.top, whole.left + 8 + size.cx, whole.top + metrics.tmHeight};
  // Must follow DrawEdge, as it wipes out the frame's line behind the caption.
  FillRect(dc, &behind, background);
  SetBkMode(dc, TRANSPARENT);
  TextOutW(dc, whole.left + 7, whole.top, caption.c_str(), static_cast<int>(caption.size()));
  EndPaint(box, &paint);
  return 0;
}

}  // namespace

void MakeGroupBox(HWND box) { SetWindowSubclass(box, GroupBoxProc, 0, 0); }

}  // namespace dunmere
