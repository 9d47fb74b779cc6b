object frmMain: TfrmMain
  Left = 189
  Top = 125
  Width = 597
  Height = 530
  Caption = 'frmMain'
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
  object reMain: TRichEdit
    Left = 0
    Top = 0
    Width = 581
    Height = 416
    Align = alClient
    Font.Charset = RUSSIAN_CHARSET
    Font.Color = clWindowText
    Font.Height = -16
    Font.Name = 'Arial'
    Font.Style = []
    Lines.Strings = (
      'reMain')
    ParentFont = False
    ScrollBars = ssVertical
    TabOrder = 0
    OnChange = reMainChange
  end
  object Panel1: TPanel
    Left = 0
    Top = 416
    Width = 581
    Height = 76
    Align = alBottom
    BevelOuter = bvNone
    TabOrder = 1
    object labLatCount: TLabel
      Left = 8
      Top = 7
      Width = 77
      Height = 16
      Caption = 'labLatCount'
      Font.Charset = RUSSIAN_CHARSET
      Font.Color = clWindowText
      Font.Height = -13
      Font.Name = 'Arial'
      Font.Style = [fsBold]
      ParentFont = False
    end
    object Bevel1: TBevel
      Left = 0
      Top = 32
      Width = 581
      Height = 9
      Anchors = [akLeft, akTop, akRight]
      Shape = bsTopLine
    end
    object butReplaceRusTuLan: TButton
      Left = 4
      Top = 42
      Width = 185
      Height = 25
      Hint = 'Заменить кириллицу на похожую латиницу'
      Anchors = [akTop, akRight]
      Caption = 'Заменить кириллицу на латиницу'
      TabOrder = 0
      OnClick = butReplaceRusTuLanClick
    end
    object butHighlight: TButton
      Left = 388
      Top = 42
      Width = 185
      Height = 25
      Anchors = [akTop, akRight]
      Caption = 'Подсветить латиницу'
      TabOrder = 1
      OnClick = butHighlightClick
    end
    object butLatToRus: TButton
      Left = 196
      Top = 42
      Width = 185
      Height = 25
      Hint = 'Заменить латиницу на похожую кириллицу'
      Anchors = [akTop, akRight]
      Caption = 'Заменить латиницу на кириллицу'
      TabOrder = 2
      OnClick = butLatToRusClick
    end
  end
end
