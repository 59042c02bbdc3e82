#include "InfoView.h"

using namespace platform;

CInfoView::CInfoView(HWND hwnd, const CreateStruct&) : Control(hwnd) {}

bool CInfoView::RegisterWindowClass() { return RegisterClassOf<CInfoView>(kWindowClass); }

void CInfoView::CreateButtons() {}

void CInfoView::EnableButtons(bool) {}

void CInfoView::SetNoData(bool noData) { m_bNoData = noData; }

void CInfoView::DrawDateTime(DeviceContext&, int, int) {}

void CInfoView::SetReaders(SourceReader source, TextReader text)
{
    m_source = std::move(source);
    m_text = std::move(text);
}

bool CInfoView::HandleMessage(uint32_t, WPARAM, LPARAM, LRESULT*) { return false; }

void CInfoView::OnPaint(DeviceContext&) {}

void CInfoView::OnButton(int) {}
