object frmBroken: TfrmBroken
  Caption = 'broken'
  object editor: TRichEdit
    Width = 100
    Colour = clRed
  end
end
