object frmTest: TfrmTest
  Left = 100
  Top = 50
  Width = 416
  Height = 338
  Caption = 'Test '#1060'orm'
  Color = clBtnFace
  Font.Charset = RUSSIAN_CHARSET
  Font.Color = clWindowText
  Font.Height = -12
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  ShowHint = True
  OnShow = FormShow
  PixelsPerInch = 96
  TextHeight = 13
  object editor: TRichEdit
    Left = 0
    Top = 0
    Width = 400
    Height = 250
    Align = alClient
    Font.Charset = RUSSIAN_CHARSET
    Font.Color = clWindowText
    Font.Height = -16
    Font.Name = 'Arial'
    Font.Style = []
    Lines.Strings = (
      'first'
      'second')
    ParentFont = False
    ScrollBars = ssVertical
    TabOrder = 0
    OnChange = editorChange
  end
  object strip: TPanel
    Left = 0
    Top = 250
    Width = 400
    Height = 50
    Align = alBottom
    BevelOuter = bvNone
    TabOrder = 1
    object label: TLabel
      Left = 8
      Top = 7
      Width = 30
      Height = 16
      Caption = 'label'
      Font.Charset = RUSSIAN_CHARSET
      Font.Color = clWindowText
      Font.Height = -13
      Font.Name = 'Arial'
      Font.Style = [fsBold]
      ParentFont = False
    end
    object line: TBevel
      Left = 0
      Top = 32
      Width = 400
      Height = 9
      Anchors = [akLeft, akTop, akRight]
      Shape = bsTopLine
    end
    object first: TButton
      Left = 300
      Top = 20
      Width = 90
      Height = 25
      Anchors = [akTop, akRight]
      Caption = 'It''s first'
      Hint = 'The first button'
      TabOrder = 1
      OnClick = firstClick
    end
    object second: TButton
      Left = 200
      Top = 20
      Width = 90
      Height = 25
      Anchors = [akTop, akRight]
      Caption = 'Второй'
      TabOrder = 0
      OnClick = secondClick
    end
  end
end
